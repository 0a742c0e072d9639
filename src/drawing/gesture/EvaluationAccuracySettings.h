#pragma once
#include <vector>

#include "src/drawing/gesture/EvaluationAccuracyInfo.h"

namespace ink {

// The accuracy bands of the evaluation shown after each drawing, in rising order of
// MaxAccuracy.
class EvaluationAccuracySettings {
public:
    std::vector<EvaluationAccuracyInfo> accuracyInfos = DefaultAccuracyInfos();

    // The first band whose MaxAccuracy is above currentAccuracy; when none is, the first band.
    // With no bands at all (a broken asset) a neutral band is returned and the fault logged.
    const EvaluationAccuracyInfo& GetInfo(float currentAccuracy) const;

    static std::vector<EvaluationAccuracyInfo> DefaultAccuracyInfos();
};

}  // namespace ink
