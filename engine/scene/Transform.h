/*
 * Holds a scene object's local position, rotation and scale together with its links to parent and
 * children. Local accessors read or write the stored values directly, while world accessors work
 * through the parent chain on each call. A link is kept on both sides, in the child's parent
 * pointer and in the parent's child list, so changes go through the hierarchy methods.
 */
#pragma once
// Position, rotation and scale relative to a parent; the hierarchy of scene objects.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    // Parents and children point at this object by address, so a copy would carry links that
    // nothing points back to.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Local space.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    // Normalised because rotating a vector by a quaternion assumes unit length; otherwise it would
    // distort the vector as well as turn it.
    void SetLocalRotation(const glm::quat& r) { localRotation_ = glm::normalize(r); }
    void SetLocalScale(const glm::vec3& s) { localScale_ = s; }
    glm::vec3 localEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World space (computed through the parents).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // The per-axis product of the scales up the chain; rotations between the levels are not taken
    // into account.
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const;  // degrees
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // Only rotation applies, not scale or position, so the vector keeps its length.
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(rotation()) * world;
    }
    void Rotate(const glm::vec3& eulerDegrees);  // about the own axes
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = {0, 1, 0});

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays is true, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // An index out of range, negative ones included, throws std::out_of_range.
    Transform* GetChild(int i) const { return children_.at(i); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform* Find(const std::string& childName) const;  // direct children only
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();

    // Set from a reference at construction and never reassigned here, so it is not null.
    GameObject* owner_;
    Transform* parent_ = nullptr;
    // Not owned. The order in this list is the sibling index.
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    // The glm constructor takes w first, so this is the identity rotation.
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace eng
