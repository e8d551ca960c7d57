#pragma once

// Symbols of the platform library that other libraries and programs may use.
#define VQ_PLATFORM_EXPORT __attribute__((visibility("default")))
