#pragma once

// Marks the symbols that KXFramework exports to its clients.
#define KX_EXPORT __attribute__((visibility("default")))
