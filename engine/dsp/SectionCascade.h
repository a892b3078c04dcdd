#pragma once

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/dsp/ResponseGrid.h"

#include <complex>
#include <vector>

// Sections run in vector order, each one's output feeding the next. The section count is
// the vector's length.
template <typename Section>
class SectionCascade
{
public:
    SectionCascade() = default;
    explicit SectionCascade (int numSections) { setNumSections (numSections); }

    int getNumSections() const { return static_cast<int> (sections.size()); }

    // n identity sections with zero state.
    void setNumSections (int n) { sections.assign (static_cast<std::size_t> (n), Section {}); }

    // Grows with identity sections or shrinks; sections that remain keep their state, so a
    // redesign between blocks does not clear the filter memory.
    void resizeKeepingState (int n) { sections.resize (static_cast<std::size_t> (n)); }

    void clearState() noexcept
    {
        for (auto& s : sections)
            s.clearState();
    }

    // Product of the section responses at every grid point; out is resized to the grid.
    void getResponse (const ResponseGrid& grid, std::vector<std::complex<double>>& out) const
    {
        out.assign (grid.size(), std::complex<double> (1.0));
        std::vector<std::complex<double>> sectionResponse;
        for (const auto& s : sections)
        {
            Biquad::getResponse (s.coefficients, grid, sectionResponse);
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] *= sectionResponse[i];
        }
    }

    std::vector<Section> sections;
};
