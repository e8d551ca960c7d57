// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Internal to the platform library: neither installed nor exported.

#include <QtGlobal>

namespace platform {

// Asks the system to back a large buffer that is about to be written with huge pages where it
// offers them on request: a fresh process then takes one page fault per 2 MiB of a page's text
// instead of one per 4 KiB, which cost more than reducing the page. Buffers under a few MiB,
// and systems without such pages, are left as they are; the contents are never touched.
void adviseHugePages(const void* data, qsizetype bytes);

} // namespace platform
