// The mix loop: panning set-up, spatialisation, resampling and the per-block mix of every source.
#pragma once

#include "engine/Sound/Sound_Mixer.h"

// Builds the device's output channel count, speaker map and panning table from its format.
void Mixer_InitPanning(VIZedeVU::ALCdevice* device);
// Applies a speaker layout text ("fl=-30, fr=30") to a ring of speakers: channel ids and angles in
// radians. Used by the panning set-up with the "layout" setting.
void Mixer_ApplySpeakerLayout(const char* text, const int32_t* channels, float* angles, int count);
// The mixer's settings; this program has no source of them, so every lookup answers its default.
const char* Mixer_GetConfigString(const char* section, const char* key, const char* defaultValue);

// Mixes one block of frames into output, in the device's format. Nothing without a current context.
void Mixer_MixBlock(VIZedeVU::ALCdevice* device, void* output, int frames);
// Moves every playing source on by the block just mixed and stops those that ran out of data.
void Mixer_AdvanceSources(VIZedeVU::ALCdevice* device, int frames);
// Spatialisation of one source: writes 9 output-position gains then the pitch factor; the overall gain.
float Mixer_CalcSourceParams(VIZedeVU::MixerSource* source, VIZedeVU::ALCcontext* context,
                             VIZedeVU::ALCdevice* device, float* gains, float gain);
// Adds source samples into interleaved output, ramping each gain from its previous value.
void Mixer_MixChannels(int sourceChannels, const float* samples, int outputChannels, float* destination,
                       const float* previousGains, const float* newGains, int rampLength, int frames);
// Grows the mix buffers ahead of time, so that a device's blocks never allocate on its audio thread.
void Mixer_ReserveBuffers(int frames, int outputChannels);
// Frees the mix buffers (mixer shut-down).
void Mixer_FreeBuffers();

// Channels and bytes per sample of an AL format; 0 and 0 for an unknown one.
int Mixer_FormatChannels(VIZedeVU::ALenum format);
int Mixer_FormatBytes(VIZedeVU::ALenum format);
