#pragma once
// KOV_TEST_ASAN is defined when the suite is built with the address sanitizer, whose allocator
// stops the program instead of returning null and which reports poisoned memory.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOV_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KOV_TEST_ASAN 1
#endif
