#pragma once
// Common base of scene objects and components: shared ownership for handles, and a name.
#include <memory>
#include <string>

namespace eng {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) : std::enable_shared_from_this<Object>() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    std::shared_ptr<Object> SharedFromThis() { return shared_from_this(); }
    std::shared_ptr<const Object> SharedFromThis() const { return shared_from_this(); }
};

}  // namespace eng
