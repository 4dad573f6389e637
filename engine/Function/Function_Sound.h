// The sound and audio built-ins (with the CD-audio ones).
#pragma once

// Registers the audio_*, sound_*, cd_* built-ins and MCI_command.
void Builtins_RegisterSound();
