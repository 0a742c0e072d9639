#pragma once
#include <glm/vec4.hpp>
#include <string>

namespace ink {

// One band of drawing accuracy and the texts the game canvas shows for it.
class EvaluationAccuracyInfo {
public:
    float MaxAccuracy = 0.0f;  // exclusive upper bound
    std::string mainText;      // the headline
    std::string accuracyText;  // "{0}" stands for the accuracy in whole percent
    glm::vec4 mainTextColor{1.0f};
    glm::vec4 accuracyTextColor{1.0f};

    // accuracyText with the accuracy × 100, truncated. A broken format string is logged and
    // shown as it stands.
    std::string FormatAccuracyText(float accuracy) const;
};

// accuracy × 100 truncated toward zero; 0 for a value that is not a number.
int AccuracyPercent(float accuracy);

}  // namespace ink
