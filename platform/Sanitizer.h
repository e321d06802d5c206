#pragma once
// Whether this program was built with AddressSanitizer. Such a build reserves terabytes of
// address space as it starts, so it cannot run (or go on running) under an address-space cap.

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef ORVANE_ADDRESS_SANITIZER
constexpr bool kAddressSanitized = true;
#else
constexpr bool kAddressSanitized = false;
#endif
