#pragma once

#include <array>
#include <cstddef>

// A 4x4 single-precision matrix for column vectors, stored as OpenGL reads it: element
// (row r, column c) at index 4c + r.
struct MicroscopeMatrix
{
    std::array<float, 16> m {};

    float& at (int row, int column) { return m[(std::size_t) (4 * column + row)]; }
    float at (int row, int column) const { return m[(std::size_t) (4 * column + row)]; }

    static MicroscopeMatrix identity();
    static MicroscopeMatrix translation (float x, float y, float z);
    static MicroscopeMatrix scale (float factor);
    static MicroscopeMatrix rotationX (float angle); // maps (0, 1, 0) to (0, cos a, sin a)
    static MicroscopeMatrix rotationZ (float angle); // maps (1, 0, 0) to (cos a, sin a, 0)

    MicroscopeMatrix operator* (const MicroscopeMatrix& other) const;

    // The inverse by cofactors and the reciprocal of the determinant; a singular matrix
    // gives the identity.
    MicroscopeMatrix inverted() const;
};
