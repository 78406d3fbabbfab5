#pragma once

// CResonantLPF: the framework's sample plug-in, a stereo filter with 15 selectable biquad
// designs run per frame. It shows how a plug-in declares its records in initUI and reacts in
// userInterfaceChange and processAudioFrame.

#include <cstdint>

#include "frame/PlugIn.h"
#include "generic/BiQuad.h"

class CResonantLPF : public CPlugIn
{
public:
    // Design indexes of the "Filter" list.
    enum FilterType : uint32_t {
        DigiLP1, DigiLP2, Mass1, Mass2, MMALPF, Rez1, Rez2, BPF, BSF, B2L, B2H, B2BPF, B2BSF, Param, ConstQ,
    };
    // Control IDs of the records.
    enum ControlID : int { kFcID = 0, kQID = 1, kBoostCutID = 2, kFilterID = 9, kMeterID = 59 };

    CResonantLPF();
    ~CResonantLPF() override;

    bool prepareForPlay() override;
    bool processAudioFrame(float* in, float* out, uint32_t inChannels, uint32_t outChannels) override;
    bool userInterfaceChange(int controlID) override;
    bool processVSTAudioBuffer(float** in, float** out, uint32_t channels, int frames) override;
    bool midiNoteOn(uint32_t channel, uint32_t note, uint32_t velocity) override;
    bool midiNoteOff(uint32_t channel, uint32_t note, uint32_t velocity, bool allNotesOff) override;
    bool midiMessage(uint8_t channel, uint8_t status, uint8_t data1, uint8_t data2) override;
    bool initUI() override;

    // Operations of the sample's own; nothing in the framework calls them.
    virtual bool init();
    virtual bool pause();
    virtual bool joystickControlChange(float mixA, float mixB, float mixC, float mixD);
    virtual bool processSocketAudioBuffer(float* in, float* out, unsigned int inChannels, unsigned int outChannels,
                                          unsigned int frames);
    using CPlugIn::joystickControlChange;

    // Sets the output gains to the plain filter, then the coefficients of design m_uType.
    void calculateLPFCoeffs(float fc, float Q);
    void calculateAnalogModelLPFCoeffs(float fc, float Q, int order);
    void calculateMMALPFCoeffs(float fc, float Q);
    void calculateResonatorCoeffs(float fc, float Q);
    void calculateImprovedResonatorCoeffs(float fc, float Q);
    void calculateBPFCoeffs(float fc, float Q);
    void calculateBSFCoeffs(float fc, float Q);
    void calculateB2LPFCoeffs(float fc, float Q);
    void calculateB2HPFCoeffs(float fc, float Q);
    void calculateB2BPFCoeffs(float fc, float Q);
    void calculateB2BSFCoeffs(float fc, float Q);
    void calculateParametricCoeffs(float fc, float Q);
    void calculateConstQCoeffs(float fc, float Q);

    CBiQuad m_leftLPF;
    CBiQuad m_rightLPF;
    float m_f_c0 = 1.0f;
    float m_f_d0 = 0.0f;
    float m_f_fc_Hz = 1000.0f;
    float m_f_Q = 0.71f;
    float m_fBoostCut = 0.0f;
    uint32_t m_uType = DigiLP1;
    float m_fMeterValue = 0.0f;

private:
    struct Coefficients
    {
        double a0 = 0, a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    };
    void setCoefficients(const Coefficients& c);
    double sampleRate() const;
    double limitedFrequency(float fc) const;
    double theta(float fc) const;
    void calculateFirstOrderAnalogModel(float fc);
    void calculateSecondOrderAnalogModel(float fc, float Q);
    void calculateBandCoeffs(float fc, float Q, bool bandStop);
    float runChannel(CBiQuad& filter, float x) const;
};
