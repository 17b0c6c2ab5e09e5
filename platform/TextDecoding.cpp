/*
 * Turns the raw bytes of a text file into UTF-8 lines. DecodeText strips a UTF-8 byte-order mark
 * and accepts the bytes when Utf8ErrorOffset finds no bad sequence. Otherwise it converts them
 * with iconv from code page 932. ReadTextFileLines chains ReadFileBytes, DecodeText and
 * SplitLines. Utf8ErrorOffset is the single validator behind IsValidUtf8, ShowableUtf8 and the
 * offsets in error messages.
 */
#include "platform/TextDecoding.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>

namespace platform {

bool IsValidUtf8(std::string_view s) { return Utf8ErrorOffset(s) == std::string_view::npos; }

size_t Utf8ErrorOffset(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        unsigned int cp;
        // The lead byte fixes the sequence length and its payload bits. A stray continuation byte
        // (10xxxxxx) or a lead byte of F8 to FF is an error at i.
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return i;
        }
        // A sequence cut off by the end of the input is an error at its lead byte.
        if (i + len > n) return i;
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return i;
            // Example: E2 82 AC accumulates 0x2, then 0x82, then 0x20AC; that is length 3 and at
            // least 0x800, so it is valid. C0 80 decodes to 0 with length 2 and is rejected as
            // overlong.
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // overlong forms, surrogates and values past U+10FFFF are not UTF-8
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return i;
        i += len;
    }
    return std::string_view::npos;
}

std::string ShowableUtf8(std::string_view bytes) {
    std::string shown;
    while (!bytes.empty()) {
        // Each pass copies the good prefix, escapes one bad byte and restarts after it. For
        // example, "a", FF, "b" becomes "a\xFFb".
        const size_t bad = Utf8ErrorOffset(bytes);
        if (bad == std::string_view::npos) {
            shown.append(bytes);
            break;
        }
        shown.append(bytes.substr(0, bad));
        static const char hex[] = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(bytes[bad]);
        shown += "\\x";
        shown += hex[byte >> 4];
        shown += hex[byte & 15];
        bytes.remove_prefix(bad + 1);
    }
    return shown;
}

namespace {

bool DecodeCp932(std::string_view in, std::string& out, std::string& error) {
    // "CP932" is the name glibc decodes correctly; "SHIFT_JIS" fails on common characters.
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        error = "code page 932 is not available for decoding";
        return false;
    }
    out.clear();
    out.reserve(in.size() * 3 / 2 + 16);
    // iconv takes a non-const input pointer but only reads through it.
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buf[4096];
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<size_t>(dst - buf));
        // E2BIG only means buf is full: its bytes are already appended, and the loop converts the
        // rest. Any other failure stops the loop, including an invalid byte or a sequence cut off
        // at the end. The reported offset is how far the input had got.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            error = "undecodable byte at offset " + std::to_string(in.size() - srcLeft) +
                    " (neither UTF-8 nor code page 932)";
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    // No half-decoded text is returned on failure.
    if (!ok) out.clear();
    return ok;
}

}  // namespace

DecodedText DecodeText(std::string_view bytes) {
    DecodedText result;
    // EF BB BF is the UTF-8 byte-order mark; a file with it is never tried as code page 932.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
        bytes.remove_prefix(3);
        if (const size_t bad = Utf8ErrorOffset(bytes); bad != std::string_view::npos) {
            // The offset counts from the start of the file, mark included.
            result.error = "file marked as UTF-8 holds invalid UTF-8 at offset " + std::to_string(bad + 3);
            return result;
        }
        result.ok = true;
        result.utf8.assign(bytes);
        return result;
    }
    const size_t bad = Utf8ErrorOffset(bytes);
    if (bad == std::string_view::npos) {
        result.ok = true;
        result.utf8.assign(bytes);
        return result;
    }
    // The encoding is recorded as Cp932 even when that decode then fails.
    result.encoding = TextEncoding::Cp932;
    result.ok = DecodeCp932(bytes, result.utf8, result.error);
    // A file that is neither is most likely UTF-8 with a stray byte: the offset told is
    // where UTF-8 fails, not where code page 932 stumbled over valid UTF-8 before it.
    if (!result.ok && result.error.rfind("undecodable", 0) == 0)
        result.error = "undecodable byte at offset " + std::to_string(bad) + " (neither UTF-8 nor code page 932)";
    return result;
}

// Example: "a\r\nb\n" gives "a" and "b"; "\n" gives one empty line; an empty text gives none.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        size_t next = end;
        if (end == std::string_view::npos) {
            end = text.size();
            next = text.size();
        } else {
            ++next;
        }
        size_t len = end - start;
        if (len > 0 && text[start + len - 1] == '\r') --len;
        lines.emplace_back(text.substr(start, len));
        start = next;
    }
    return lines;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error) {
    bytes.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    char buf[1 << 16];
    size_t got;
    // errno is cleared so that a value seen after the loop comes from the reads; it is saved
    // before fclose can change it.
    errno = 0;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, got);
    // A folder opens for reading and fails at the first read: the system's reason says
    // what stands there ("Is a directory").
    const int readErrno = errno;
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        error = path + ": " + (readErrno != 0 ? std::strerror(readErrno) : "read error");
        // A failed read returns no partial bytes.
        bytes.clear();
        return false;
    }
    return true;
}

bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines,
                       std::string& error) {
    // Cleared first, so every failure path leaves lines empty.
    lines.clear();
    std::string bytes;
    if (!ReadFileBytes(path, bytes, error)) return false;
    DecodedText text = DecodeText(bytes);
    if (!text.ok) {
        error = path + ": " + text.error;
        return false;
    }
    lines = SplitLines(text.utf8);
    return true;
}

}  // namespace platform
