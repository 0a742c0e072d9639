/*
 * Shows a grade as a row of stars and remembers how many are filled.
 */
#include "src/ui/GradeMarks.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace ink {

void GradeMarks::Show(int rank, int bands) {
    const int shown = std::clamp(bands, 1, static_cast<int>(marks.size()));
    // Rank counts from 0, so rank 1 of 3 bands fills 2 of 3 stars.
    filled_ = std::clamp(rank + 1, 1, shown);
    for (int i = 0; i < static_cast<int>(marks.size()); ++i) {
        eng::Image* mark = marks[i].Get();
        if (!mark) continue;
        mark->gameObject().SetActive(i < shown);
        mark->SetSprite(i < filled_ ? filled : empty);
    }
}

int GradeMarks::FilledCount() const {
    return filled_;
}

}  // namespace ink
