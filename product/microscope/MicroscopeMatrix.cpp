/*
 * Builds the basic transforms and combines and inverts them, with the translation in the last
 * column. Since vectors are columns, in a product a * b the transform b acts first, then a. Each
 * function returns a new matrix and leaves its operands alone.
 */
#include "product/microscope/MicroscopeMatrix.h"

#include <cmath>

MicroscopeMatrix MicroscopeMatrix::identity()
{
    MicroscopeMatrix r;
    for (int i = 0; i < 4; ++i)
        r.at (i, i) = 1.0f;
    return r;
}

MicroscopeMatrix MicroscopeMatrix::translation (float x, float y, float z)
{
    auto r = identity();
    r.at (0, 3) = x;
    r.at (1, 3) = y;
    r.at (2, 3) = z;
    return r;
}

MicroscopeMatrix MicroscopeMatrix::scale (float factor)
{
    auto r = identity();
    // The last diagonal element stays 1, so points keep their w and translations combined with
    // this still work.
    for (int i = 0; i < 3; ++i)
        r.at (i, i) = factor;
    return r;
}

MicroscopeMatrix MicroscopeMatrix::rotationX (float angle)
{
    auto r = identity();
    const auto c = std::cos (angle), s = std::sin (angle);
    r.at (1, 1) = c;
    r.at (2, 1) = s;
    r.at (1, 2) = -s;
    r.at (2, 2) = c;
    return r;
}

MicroscopeMatrix MicroscopeMatrix::rotationZ (float angle)
{
    auto r = identity();
    const auto c = std::cos (angle), s = std::sin (angle);
    r.at (0, 0) = c;
    r.at (1, 0) = s;
    r.at (0, 1) = -s;
    r.at (1, 1) = c;
    return r;
}

MicroscopeMatrix MicroscopeMatrix::operator* (const MicroscopeMatrix& o) const
{
    MicroscopeMatrix r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += at (row, k) * o.at (k, column);
            r.at (row, column) = sum;
        }
    return r;
}

MicroscopeMatrix MicroscopeMatrix::inverted() const
{
    // The 3x3 minor of the element (row, column), by the rows and columns it keeps.
    const auto minor = [this] (int row, int column)
    {
        int rows[3], columns[3];
        for (int i = 0, r = 0, c = 0; i < 4; ++i)
        {
            // Both lists skip one index and keep the others in order: leaving out row 1 keeps rows
            // 0, 2 and 3.
            if (i != row)
                rows[r++] = i;
            if (i != column)
                columns[c++] = i;
        }
        const auto e = [&] (int r, int c) { return at (rows[r], columns[c]); };
        return e (0, 0) * (e (1, 1) * e (2, 2) - e (1, 2) * e (2, 1)) - e (0, 1) * (e (1, 0) * e (2, 2) - e (1, 2) * e (2, 0))
               + e (0, 2) * (e (1, 0) * e (2, 1) - e (1, 1) * e (2, 0));
    };

    MicroscopeMatrix cofactors;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            cofactors.at (r, c) = ((r + c) % 2 == 0 ? 1.0f : -1.0f) * minor (r, c);

    float determinant = 0.0f;
    // Expands along row 0, reusing the signed cofactors.
    for (int c = 0; c < 4; ++c)
        determinant += at (0, c) * cofactors.at (0, c);
    // Only an exact zero, an infinity or a NaN gives the identity; a tiny determinant is still
    // divided by.
    if (determinant == 0.0f || ! std::isfinite (determinant))
        return identity();

    MicroscopeMatrix r;
    // Row and column swap here. For scale (2) the first cofactor is 4 and the determinant 8,
    // giving 0.5.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            r.at (row, column) = cofactors.at (column, row) / determinant; // the adjugate
    return r;
}
