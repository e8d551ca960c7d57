// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/StringEncodings.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <memory>

namespace platform {
namespace {

// Pairs a CF encoding number with the name handed to ucnv_open(). icuConverterName() searches
// these rows in order and takes the first match, so each number should appear once.
struct NamedEncoding
{
    quint32 cf;
    const char* icu;
};

// Every CF encoding that ICU can convert here. The Unicode forms with a byte-order mark use
// the big-endian converter; the mark is written separately.
constexpr NamedEncoding converters[] = {
    {CFEncoding::MacRoman, "macintosh"},
    {CFEncoding::MacGreek, "x-mac-greek"},
    {CFEncoding::MacCyrillic, "x-mac-cyrillic"},
    {CFEncoding::MacCentralEurRoman, "x-mac-centraleurroman"},
    {CFEncoding::MacTurkish, "x-mac-turkish"},
    {CFEncoding::UTF16, "UTF-16BE"},
    {CFEncoding::ISOLatin1, "ISO-8859-1"},
    {CFEncoding::ISOLatin2, "ISO-8859-2"},
    {CFEncoding::ISOLatin3, "ISO-8859-3"},
    {CFEncoding::ISOLatin4, "ISO-8859-4"},
    {CFEncoding::ISOLatinCyrillic, "ISO-8859-5"},
    {CFEncoding::ISOLatinArabic, "ISO-8859-6"},
    {CFEncoding::ISOLatinGreek, "ISO-8859-7"},
    {CFEncoding::ISOLatinHebrew, "ISO-8859-8"},
    {CFEncoding::ISOLatin5, "ISO-8859-9"},
    {CFEncoding::ISOLatin6, "ISO-8859-10"},
    {CFEncoding::ISOLatinThai, "ISO-8859-11"},
    {CFEncoding::ISOLatin7, "ISO-8859-13"},
    {CFEncoding::ISOLatin8, "ISO-8859-14"},
    {CFEncoding::ISOLatin9, "ISO-8859-15"},
    {CFEncoding::DOSLatinUS, "ibm-437"},
    {CFEncoding::DOSGreek, "ibm-737"},
    {CFEncoding::DOSBalticRim, "ibm-775"},
    {CFEncoding::DOSLatin1, "ibm-850"},
    {CFEncoding::DOSLatin2, "ibm-852"},
    {CFEncoding::DOSCyrillic, "ibm-855"},
    {CFEncoding::DOSTurkish, "ibm-857"},
    {CFEncoding::DOSRussian, "ibm-866"},
    {CFEncoding::DOSThai, "windows-874"},
    {CFEncoding::DOSJapanese, "windows-932"},
    {CFEncoding::DOSChineseSimplif, "windows-936"},
    {CFEncoding::DOSKorean, "windows-949"},
    {CFEncoding::DOSChineseTrad, "windows-950"},
    {CFEncoding::WindowsLatin1, "windows-1252"},
    {CFEncoding::WindowsLatin2, "windows-1250"},
    {CFEncoding::WindowsCyrillic, "windows-1251"},
    {CFEncoding::WindowsGreek, "windows-1253"},
    {CFEncoding::WindowsLatin5, "windows-1254"},
    {CFEncoding::WindowsHebrew, "windows-1255"},
    {CFEncoding::WindowsArabic, "windows-1256"},
    {CFEncoding::WindowsBalticRim, "windows-1257"},
    {CFEncoding::WindowsVietnamese, "windows-1258"},
    {CFEncoding::ASCII, "US-ASCII"},
    {CFEncoding::GBK_95, "GBK"},
    {CFEncoding::GB_18030_2000, "GB18030"},
    {CFEncoding::ISO_2022_JP, "ISO-2022-JP"},
    {CFEncoding::ISO_2022_KR, "ISO-2022-KR"},
    {CFEncoding::EUC_JP, "EUC-JP"},
    {CFEncoding::EUC_CN, "EUC-CN"},
    {CFEncoding::EUC_KR, "EUC-KR"},
    {CFEncoding::ShiftJIS, "Shift_JIS"},
    {CFEncoding::KOI8_R, "KOI8-R"},
    {CFEncoding::Big5, "Big5"},
    {CFEncoding::HZ_GB_2312, "HZ"},
    {CFEncoding::Big5_HKSCS_1999, "Big5-HKSCS"},
    {CFEncoding::KOI8_U, "KOI8-U"},
    {CFEncoding::EBCDIC_CP037, "ibm-37"},
    {CFEncoding::UTF8, "UTF-8"},
    {CFEncoding::UTF32, "UTF-32BE"},
    {CFEncoding::UTF16BE, "UTF-16BE"},
    {CFEncoding::UTF16LE, "UTF-16LE"},
    {CFEncoding::UTF32BE, "UTF-32BE"},
    {CFEncoding::UTF32LE, "UTF-32LE"},
};

// One row serves both directions, so a number must be unique in its own column for a conversion
// there and back to return the same value.
struct EncodingPair
{
    quint32 ns;
    quint32 cf;
};

// NS ShiftJIS pairs with DOSJapanese, not with CFEncoding::ShiftJIS. The latter therefore takes
// the high-bit route and becomes 0x80000A01. Some rows, such as NEXTSTEP, have a CF number but no
// converter, so mapping a number doesn't mean that text can be converted to it.
constexpr EncodingPair nsToCf[] = {
    {NSEncoding::ASCII, CFEncoding::ASCII},
    {NSEncoding::NEXTSTEP, CFEncoding::NextStepLatin},
    {NSEncoding::JapaneseEUC, CFEncoding::EUC_JP},
    {NSEncoding::UTF8, CFEncoding::UTF8},
    {NSEncoding::ISOLatin1, CFEncoding::ISOLatin1},
    {NSEncoding::Symbol, 33}, // MacSymbol
    {NSEncoding::NonLossyASCII, CFEncoding::NonLossyASCII},
    {NSEncoding::ShiftJIS, CFEncoding::DOSJapanese},
    {NSEncoding::ISOLatin2, CFEncoding::ISOLatin2},
    {NSEncoding::Unicode, CFEncoding::UTF16},
    {NSEncoding::WindowsCP1251, CFEncoding::WindowsCyrillic},
    {NSEncoding::WindowsCP1252, CFEncoding::WindowsLatin1},
    {NSEncoding::WindowsCP1253, CFEncoding::WindowsGreek},
    {NSEncoding::WindowsCP1254, CFEncoding::WindowsLatin5},
    {NSEncoding::WindowsCP1250, CFEncoding::WindowsLatin2},
    {NSEncoding::ISO2022JP, CFEncoding::ISO_2022_JP},
    {NSEncoding::MacOSRoman, CFEncoding::MacRoman},
};

// Marks an NS number that simply carries a CF number in its remaining bits.
constexpr quint32 HighBit = 0x80000000;

// ICU calls this for each character it can't convert; context points to the single replacement
// byte.
void U_CALLCONV writeLossByte(const void* context, UConverterFromUnicodeArgs* args, const UChar*,
                              int32_t, UChar32, UConverterCallbackReason reason, UErrorCode* status)
{
    // ICU also calls back on reset and close, which must write nothing. On close, context must not
    // be read either: the byte it points to is declared after the converter in
    // externalRepresentation() and goes out of scope first.
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR)
        return;
    *status = U_ZERO_ERROR;
    // The status arrives holding the conversion error. It has to be cleared first, since ICU's
    // write function does nothing on a failing status, and a cleared status also lets the
    // conversion go on.
    ucnv_cbFromUWriteBytes(args, static_cast<const char*>(context), 1, 0, status);
}

// UTF-8 without ICU: the common case, and the one the URL escaping uses most.
std::optional<QByteArray> toUtf8(QStringView text, quint8 lossByte)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 4 + 4);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isSurrogate(c)) {
            // A valid pair is joined into one code point and the extra step skips its second half:
            // D83D DE00 becomes U+1F600 and is written as F0 9F 98 80. A surrogate without its
            // partner has no UTF-8 form, so it ends the conversion or becomes the raw loss byte.
            if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
                ++i;
            } else if (lossByte == 0) {
                return std::nullopt;
            } else {
                out.append(char(lossByte));
                continue;
            }
        }
        if (c < 0x80) {
            out.append(char(c));
        } else if (c < 0x800) {
            // The lead byte holds the top bits and each following byte six more: U+00E9 gives C3
            // A9, and U+20AC in the next branch gives E2 82 AC.
            out.append(char(0xC0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.append(char(0xE0 | (c >> 12)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        } else {
            out.append(char(0xF0 | (c >> 18)));
            out.append(char(0x80 | ((c >> 12) & 0x3F)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Lets unique_ptr close the converter on every return path of externalRepresentation().
struct ConverterCloser
{
    void operator()(UConverter* c) const { ucnv_close(c); }
};

} // namespace

quint32 cfEncodingFromNSEncoding(quint32 nsEncoding)
{
    for (const EncodingPair& pair : nsToCf) {
        if (pair.ns == nsEncoding)
            return pair.cf;
    }
    // For example, 0x90000100 becomes 0x10000100, which is UTF16BE. InvalidId has the high bit set
    // as well and would turn into 0x7FFFFFFF if it weren't excluded.
    if ((nsEncoding & HighBit) && nsEncoding != CFEncoding::InvalidId)
        return nsEncoding & ~HighBit;
    return CFEncoding::InvalidId;
}

quint32 nsEncodingFromCFEncoding(quint32 cfEncoding)
{
    // InvalidId already contains the high bit and would otherwise come back unchanged as if it
    // were an NS number. Mapping the 0 back gives InvalidId again.
    if (cfEncoding == CFEncoding::InvalidId)
        return 0;
    for (const EncodingPair& pair : nsToCf) {
        if (pair.cf == cfEncoding)
            return pair.ns;
    }
    return cfEncoding | HighBit;
}

// The result points to a string literal, so the caller must not free it. UTF16 and UTF16BE share a
// name, so the name alone doesn't tell whether a byte-order mark is due.
const char* icuConverterName(quint32 cfEncoding)
{
    for (const NamedEncoding& e : converters) {
        if (e.cf == cfEncoding)
            return e.icu;
    }
    return nullptr;
}

std::optional<QByteArray> externalRepresentation(QStringView text, quint32 cfEncoding,
                                                 quint8 lossByte, ByteOrderMark bom)
{
    // UTF-8 takes its own path, where bom has no effect and no mark is written.
    if (cfEncoding == CFEncoding::UTF8)
        return toUtf8(text, lossByte);
    const char* name = icuConverterName(cfEncoding);
    if (!name)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(name, &status));
    if (U_FAILURE(status) || !converter)
        return std::nullopt;
    const char loss = char(lossByte);
    // ICU substitutes unconvertible characters by default, so the stop callback has to be set
    // explicitly for a loss byte of 0 to make the conversion fail.
    if (lossByte != 0)
        ucnv_setFromUCallBack(converter.get(), writeLossByte, &loss, nullptr, nullptr, &status);
    else
        ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                              &status);
    if (U_FAILURE(status))
        return std::nullopt;

    QByteArray out;
    // The lengths are passed explicitly because the UTF-32 mark begins with zero bytes, which
    // would end a C string at once.
    if (bom == ByteOrderMark::AsEncodingSays) {
        if (cfEncoding == CFEncoding::UTF16)
            out.append("\xFE\xFF", 2);
        else if (cfEncoding == CFEncoding::UTF32)
            out.append("\x00\x00\xFE\xFF", 4);
    }
    qsizetype written = out.size();
    // A first estimate placed after any mark; the loop below enlarges the buffer if it falls
    // short.
    out.resize(written + text.size() * ucnv_getMaxCharSize(converter.get()) + 16);
    const UChar* source = reinterpret_cast<const UChar*>(text.utf16());
    const UChar* const sourceEnd = source + text.size();
    for (;;) {
        // Recomputed on each pass, since resize() may move the buffer. ICU advances source itself,
        // so a retry continues where the last pass stopped.
        char* target = out.data() + written;
        // ICU functions return at once when given a failing status, so the overflow from the
        // previous pass must be cleared.
        status = U_ZERO_ERROR;
        // The true argument marks the end of the input, so a high surrogate in last place is
        // reported as an error instead of being held back for more text.
        ucnv_fromUnicode(converter.get(), &target, out.data() + out.size(), &source, sourceEnd,
                         nullptr, true, &status);
        // Saved before the status is checked, so that bytes written ahead of an overflow are kept.
        written = target - out.data();
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2 + 16);
            continue;
        }
        if (U_FAILURE(status))
            return std::nullopt;
        break;
    }
    // Cuts off the unused part of the estimate.
    out.resize(written);
    return out;
}

} // namespace platform
