#include "engine/dsp/VariableStereoDelay.h"

#include <algorithm>

void VariableStereoDelay::reserve (std::uint32_t maximumDelay)
{
    const std::size_t size = std::size_t { maximumDelay } + 1;
    if (cells.size() != size)
        cells.allocate (size);
    delay = std::min (delay, maximumDelay);
    writeIndex = 0;
    clear();
}

void VariableStereoDelay::setDelay (std::uint32_t frames) noexcept
{
    delay = cells.size() > 0 ? std::min (frames, static_cast<std::uint32_t> (cells.size() - 1)) : 0;
}

void VariableStereoDelay::process (StereoFrame* x, int count) noexcept
{
    const auto size = static_cast<std::uint32_t> (cells.size());
    if (size == 0)
        return;
    for (int i = 0; i < count; ++i)
    {
        cells[writeIndex] = x[i];
        written = std::min (written + 1, size);
        const std::uint32_t read = writeIndex >= delay ? writeIndex - delay : writeIndex + size - delay;
        x[i] = delay < written ? cells[read] : StereoFrame {};
        writeIndex = writeIndex + 1 == size ? 0 : writeIndex + 1;
    }
}
