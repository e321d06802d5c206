#pragma once
// Every length in the engine's RTF comes from these: XML units (PDF points x 1.5) to twips,
// truncated toward zero.

#include <cstdint>

int32_t ToTwips(int32_t value);
int32_t ToTwips(double value);
