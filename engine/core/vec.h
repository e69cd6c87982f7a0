/*
 * Plain value types: the arithmetic operators return new vectors, and the compound assignments
 * change one in place. Division is unchecked, so a zero divisor follows the floating-point rules
 * and gives infinities or NaN. Normalized and Distance both build on Length.
 */
#pragma once
// Small float vectors for positions, scales, Euler angles and screen points.
#include <cmath>

namespace engine
{

struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_)
    {
    }
    constexpr Vec2 operator+(Vec2 o) const
    {
        return {x + o.x, y + o.y};
    }
    constexpr Vec2 operator-(Vec2 o) const
    {
        return {x - o.x, y - o.y};
    }
    constexpr Vec2 operator-() const
    {
        return {-x, -y};
    }
    constexpr Vec2 operator*(float s) const
    {
        return {x * s, y * s};
    }
    constexpr Vec2 operator/(float s) const
    {
        return {x / s, y / s};
    }
    Vec2& operator+=(Vec2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares the components exactly, with no tolerance: values that differ by rounding are
    // unequal, and a vector holding NaN does not equal itself.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const
    {
        return std::sqrt(x * x + y * y);
    }
    Vec2 Normalized() const
    {
        float l = Length();
        // A vector this short has no dependable direction and gives zero instead of a division by
        // almost nothing. {3, 4} has length 5 and gives {0.6, 0.8}.
        return l > 1e-12f ? Vec2{x / l, y / l} : Vec2{};
    }
};

struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_)
    {
    }
    // Not explicit, so a Vec2 passes where a Vec3 is wanted and lands on the plane z = 0; XY()
    // goes back and drops z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f)
    {
    }
    constexpr Vec2 XY() const
    {
        return {x, y};
    }
    constexpr Vec3 operator+(Vec3 o) const
    {
        return {x + o.x, y + o.y, z + o.z};
    }
    constexpr Vec3 operator-(Vec3 o) const
    {
        return {x - o.x, y - o.y, z - o.z};
    }
    constexpr Vec3 operator-() const
    {
        return {-x, -y, -z};
    }
    constexpr Vec3 operator*(float s) const
    {
        return {x * s, y * s, z * s};
    }
    constexpr Vec3 operator/(float s) const
    {
        return {x / s, y / s, z / s};
    }
    Vec3& operator+=(Vec3 o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const
    {
        return std::sqrt(x * x + y * y + z * z);
    }
    Vec3 Normalized() const
    {
        float l = Length();
        return l > 1e-12f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
    static constexpr Vec3 One()
    {
        return {1.0f, 1.0f, 1.0f};
    }
};

inline float Dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}
inline float Distance(Vec3 a, Vec3 b)
{
    return (a - b).Length();
}
// Two Vec2 match this overload exactly; a Vec2 with a Vec3 takes the one above, with z = 0 for the
// Vec2.
inline float Distance(Vec2 a, Vec2 b)
{
    return (a - b).Length();
}

} // namespace engine
