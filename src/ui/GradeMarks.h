#pragma once
// GradeMarks: the row of stars beside a drawing's grade, one more filled star for each better
// band, so the grade reads without its colour. Rank 0 is the lowest band.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace ink {

class GradeMarks : public eng::Component {
public:
    ENG_COMPONENT(GradeMarks)

    std::vector<eng::Ref<eng::Image>> marks;  // left to right
    eng::Sprite filled;
    eng::Sprite empty;

    // Fills rank + 1 marks of the first bands marks (a grade of bands bands shows bands marks).
    void Show(int rank, int bands);
    int FilledCount() const;

private:
    eng::Fresh<int> filled_{0};
};

}  // namespace ink
