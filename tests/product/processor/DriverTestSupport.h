#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "support/FakePlayHead.h"
#include "support/ManualClock.h"

namespace drivertest
{
using testsupport::FakePlayHead;

// A processor on a manual clock, prepared and fed blocks as a host does.
struct ProcessorFixture : public ::testing::Test
{
    testsupport::ManualClock clock { 5000000000ull };
    VmrGravoraVeAudioProcessor processor;
    juce::MidiBuffer midi;

    ProcessorFixture() { processor.setClock (clock); }

    Parameter& parameter (int index) { return processor.controller.getManager().getParameter (index); }

    // Sets a plain value and hands every pending change to the engine (twice, so that
    // changes the first pass marks arrive too).
    void set (int index, double value)
    {
        parameter (index).setValue (false, value);
        dispatch();
    }

    // A quality or speed change of a prepared processor waits for the refresh thread's hand-over.
    void dispatch()
    {
        processor.updateAllDspParameters();
        processor.updateAllDspParameters();
        while (processor.isModelRebuildPending())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    void prepare (double fs, int blockSize = 512) { processor.prepareToPlay (fs, blockSize); }

    // One long side whose lathe follows playHead, rolling at rate fs from 1 s, shown the
    // given monitor with the preview reported; the caller sets the rest and prepares.
    void rollOverOneLongSide (FakePlayHead& playHead, double fs, int monitor)
    {
        processor.sides.discSides.assign (1, DiscSideEntry {});
        processor.sides.discSides[0].end = 600.0;
        processor.applySideSettings();
        processor.setPlayHead (&playHead);
        playHead.sampleRate = fs;
        playHead.seconds = 1.0;
        set (ProductParameters::HostPlayHeadSync, 1.0);
        set (ProductParameters::PickupType, monitor);
        set (ProductParameters::ReportPreviewLatency, 1.0);
    }

    // A block of n frames of value v on every channel, processed in place.
    juce::AudioBuffer<double> run (int n, double v = 0.0, bool bypassed = false)
    {
        juce::AudioBuffer<double> block (processor.getTotalNumInputChannels(), n);
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (block.getWritePointer (ch), v, n);
        if (bypassed)
            processor.processBlockBypassed (block, midi);
        else
            processor.processBlock (block, midi);
        return block;
    }

    // The left output of a unit impulse after lead frames of silence, total frames long; a
    // rolling play head moves on by each block.
    std::vector<double> impulseResponse (int lead, int total, bool bypassed, FakePlayHead* rolling = nullptr)
    {
        std::vector<double> out;
        const int blockSize = 512;
        for (int start = 0; start < total; start += blockSize)
        {
            juce::AudioBuffer<double> block (2, blockSize);
            block.clear();
            if (lead >= start && lead < start + blockSize)
                for (int ch = 0; ch < 2; ++ch)
                    block.setSample (ch, lead - start, 1.0);
            if (bypassed)
                processor.processBlockBypassed (block, midi);
            else
                processor.processBlock (block, midi);
            if (rolling != nullptr)
                rolling->seconds += blockSize / rolling->sampleRate;
            out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
        }
        return out;
    }
};

// Index of the largest magnitude.
inline int peakIndex (const std::vector<double>& x)
{
    int best = 0;
    for (int i = 1; i < (int) x.size(); ++i)
        if (std::abs (x[(std::size_t) i]) > std::abs (x[(std::size_t) best]))
            best = i;
    return best;
}
} // namespace drivertest
