// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// Core-level (CF) string encoding numbers.
namespace CFEncoding {
enum : quint32
{
    MacRoman = 0,
    MacGreek = 6,
    MacCyrillic = 7,
    MacCentralEurRoman = 29,
    MacTurkish = 35,
    UTF16 = 0x0100, // byte-order mark, then big-endian
    ISOLatin1 = 0x0201,
    ISOLatin2 = 0x0202,
    ISOLatin3 = 0x0203,
    ISOLatin4 = 0x0204,
    ISOLatinCyrillic = 0x0205,
    ISOLatinArabic = 0x0206,
    ISOLatinGreek = 0x0207,
    ISOLatinHebrew = 0x0208,
    ISOLatin5 = 0x0209,
    ISOLatin6 = 0x020A,
    ISOLatinThai = 0x020B,
    ISOLatin7 = 0x020D,
    ISOLatin8 = 0x020E,
    ISOLatin9 = 0x020F,
    DOSLatinUS = 0x0400,
    DOSGreek = 0x0405,
    DOSBalticRim = 0x0406,
    DOSLatin1 = 0x0410,
    DOSLatin2 = 0x0412,
    DOSCyrillic = 0x0413,
    DOSTurkish = 0x0414,
    DOSRussian = 0x041B,
    DOSThai = 0x041D,
    DOSJapanese = 0x0420,
    DOSChineseSimplif = 0x0421,
    DOSKorean = 0x0422,
    DOSChineseTrad = 0x0423,
    WindowsLatin1 = 0x0500,
    WindowsLatin2 = 0x0501,
    WindowsCyrillic = 0x0502,
    WindowsGreek = 0x0503,
    WindowsLatin5 = 0x0504,
    WindowsHebrew = 0x0505,
    WindowsArabic = 0x0506,
    WindowsBalticRim = 0x0507,
    WindowsVietnamese = 0x0508,
    ASCII = 0x0600,
    GBK_95 = 0x0631,
    GB_18030_2000 = 0x0632,
    ISO_2022_JP = 0x0820,
    ISO_2022_KR = 0x0840,
    EUC_JP = 0x0920,
    EUC_CN = 0x0930,
    EUC_KR = 0x0940,
    ShiftJIS = 0x0A01,
    KOI8_R = 0x0A02,
    Big5 = 0x0A03,
    HZ_GB_2312 = 0x0A05,
    Big5_HKSCS_1999 = 0x0A06,
    KOI8_U = 0x0A08,
    NextStepLatin = 0x0B01, // a number only: no converter here
    NonLossyASCII = 0x0BFF, // a number only: no converter here
    EBCDIC_CP037 = 0x0C02,
    UTF8 = 0x08000100,
    UTF32 = 0x0C000100, // byte-order mark, then big-endian
    UTF16BE = 0x10000100,
    UTF16LE = 0x14000100,
    UTF32BE = 0x18000100,
    UTF32LE = 0x1C000100,
    InvalidId = 0xFFFFFFFF,
};
} // namespace CFEncoding

// String-class (NS) encoding numbers.
namespace NSEncoding {
enum : quint32
{
    ASCII = 1,
    NEXTSTEP = 2,
    JapaneseEUC = 3,
    UTF8 = 4,
    ISOLatin1 = 5,
    Symbol = 6,
    NonLossyASCII = 7,
    ShiftJIS = 8,
    ISOLatin2 = 9,
    Unicode = 10,
    WindowsCP1251 = 11,
    WindowsCP1252 = 12,
    WindowsCP1253 = 13,
    WindowsCP1254 = 14,
    WindowsCP1250 = 15,
    ISO2022JP = 21,
    MacOSRoman = 30,
    UTF16BigEndian = 0x90000100,
    UTF16LittleEndian = 0x94000100,
    UTF32 = 0x8C000100,
    UTF32BigEndian = 0x98000100,
    UTF32LittleEndian = 0x9C000100,
};
} // namespace NSEncoding

// The CF number of an NS encoding number: the named NS encodings by table, any other with
// the high bit set by dropping that bit; CFEncoding::InvalidId for the rest.
VQ_PLATFORM_EXPORT quint32 cfEncodingFromNSEncoding(quint32 nsEncoding);
// The reverse: the table, else the CF number with the high bit set; 0 for InvalidId.
VQ_PLATFORM_EXPORT quint32 nsEncodingFromCFEncoding(quint32 cfEncoding);

// The ICU converter that stands for a CF encoding, or nullptr where there is none here.
VQ_PLATFORM_EXPORT const char* icuConverterName(quint32 cfEncoding);

enum class ByteOrderMark
{
    AsEncodingSays,
    Never
};

// text in a CF encoding (the external representation). lossByte 0: absent when a character
// cannot be represented; otherwise each such character (a code point, or a lone surrogate)
// becomes that one byte. Absent, too, for an encoding without a converter. UTF16 and UTF32
// begin with a byte-order mark and are big-endian unless bom is Never; the forms with a
// stated byte order have no mark.
VQ_PLATFORM_EXPORT std::optional<QByteArray>
externalRepresentation(QStringView text, quint32 cfEncoding, quint8 lossByte = 0,
                       ByteOrderMark bom = ByteOrderMark::AsEncodingSays);

} // namespace platform
