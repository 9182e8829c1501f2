#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace velloran
{
/** One host automation gesture on a parameter: a host in touch or latch mode records the
    values sent between its begin and its end as one movement. Ending twice, or ending a
    gesture never begun, does nothing; a gesture still open when this goes away is ended. */
class ParameterGesture
{
public:
    ParameterGesture() = default;
    ~ParameterGesture() { end(); }

    void begin (juce::AudioParameterInt* parameterToMove)
    {
        end();
        parameter = parameterToMove;

        if (parameter != nullptr)
            parameter->beginChangeGesture();
    }

    void end()
    {
        if (auto* finished = std::exchange (parameter, nullptr))
            finished->endChangeGesture();
    }

    bool isActive() const noexcept { return parameter != nullptr; }

    /** A click: the value set as a whole gesture of its own, or nothing when the parameter
        already has it. */
    static void setAsOneGesture (juce::AudioParameterInt* target, int value)
    {
        if (target == nullptr || target->get() == value)
            return;

        ParameterGesture click;
        click.begin (target);
        *target = value;
    }

private:
    juce::AudioParameterInt* parameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ParameterGesture)
};
} // namespace velloran
