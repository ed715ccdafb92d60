// The selection tool's transformation matrix: row-major 4x4, applied about the selection's centre.
// Shared by the tool's input and its drawing.
#pragma once

#include <algorithm>
#include <cmath>

inline void SelectionMatrix_Identity(float m[16]) {
    std::fill(m, m + 16, 0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

inline bool SelectionMatrix_IsFinite(const float m[16]) {
    for (int n = 0; n < 16; ++n)
        if (!std::isfinite(m[n])) return false;
    return true;
}

// A point moved by the matrix about the centre.
inline void SelectionMatrix_Apply(const float m[16], const float centre[3], const float p[3], float out[3]) {
    float r[3];
    for (int k = 0; k < 3; ++k)
        r[k] = p[k] - centre[k];
    for (int row = 0; row < 3; ++row)
        out[row] =
            m[row * 4] * r[0] + m[row * 4 + 1] * r[1] + m[row * 4 + 2] * r[2] + m[row * 4 + 3] + centre[row];
}
