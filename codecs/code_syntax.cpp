// SPDX-License-Identifier: GPL-2.0-or-later
// Each assembler's label, directive and number forms, and the C array.
#include "codecs/code_syntax.h"

#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

namespace {

// Turns bytes into source text, for an assembler or for C. Both writers look up a Dialect, which
// holds what differs between the syntaxes, and have number() spell each byte; perLineOf decides
// where lines break. They put the label or identifier into the text as given, so a name from
// outside should first go through codeIdentifierOf, which replaces unusable characters and steers
// clear of the Reserved words. No state is kept between calls.
constexpr int AssemblerDefaultPerLine = 8;
// Each hex byte takes six characters with its space and comma, so twelve of them after the
// three-space indent fill 75 columns.
constexpr int CDefaultPerLine = 12;

struct Dialect {
    // Whether the label line ends in a colon; without one the label stands bare on its line.
    bool colon;
    const char* directive;
    const char* hexPrefix;
    const char* hexSuffix;
    bool binarySuffix;  // 11111111b rather than %11111111
};

// C leaves the switch and uses the return below it. cArray takes only the number form from that
// entry, so its colon and empty directive play no part there.
Dialect dialectOf(CodeSyntax syntax)
{
    switch (syntax) {
    case CodeSyntax::Pasmo: return {true, "defb", "#", "", false};
    case CodeSyntax::Sjasmplus: return {false, "db", "$", "", false};
    case CodeSyntax::Z80asm: return {true, "defb", "0x", "", false};
    // The 0 in front makes the number start with a digit. Without it FFh would read as a name.
    case CodeSyntax::Zmac: return {true, "db", "0", "h", true};
    case CodeSyntax::C: break;
    }
    return {true, "", "0x", "", false};
}

// Hex has two digits and binary eight, whatever the value, while decimal is not padded: 5 in the
// pasmo form is #05, %00000101 or 5.
std::string number(std::uint8_t value, NumberBase base, const Dialect& dialect)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    switch (base) {
    case NumberBase::Dec: return std::to_string(value);
    case NumberBase::Bin: {
        std::string bits;
        // Highest bit first, as the number is read.
        for (int bit = 7; bit >= 0; --bit)
            bits += (value >> bit) & 1 ? '1' : '0';
        return dialect.binarySuffix ? bits + "b" : "%" + bits;
    }
    case NumberBase::Hex: break;
    }
    return std::string(dialect.hexPrefix) + Digits[value >> 4] + Digits[value & 15] +
        dialect.hexSuffix;
}

int perLineOf(const CodeStyle& style, int fallback)
{
    // Zero and negative counts both take the fallback, so the callers can divide by the result.
    // MaxBytesPerLine is not applied here.
    return style.perLine > 0 ? style.perLine : fallback;
}

// Words that would not do as a label or a C identifier in any of the syntaxes.
constexpr std::string_view Reserved[] = {
    // C and C++ keywords
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept",
    "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
    "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast",
    "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if",
    "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr",
    "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
    "requires", "restrict", "return", "short", "signed", "sizeof", "static", "static_assert",
    "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true", "try",
    "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile",
    "wchar_t", "while", "xor", "xor_eq",
    // Z80 registers and conditions
    "a", "b", "c", "d", "e", "h", "l", "f", "i", "r", "af", "bc", "de", "hl", "ix", "iy", "sp",
    "ixh", "ixl", "iyh", "iyl", "nz", "z", "nc", "po", "pe", "p", "m",
    // mnemonics and directives the assemblers know
    "ld", "add", "adc", "sub", "sbc", "cp", "inc", "dec", "push", "pop", "call", "ret", "jp", "jr",
    "djnz", "rst", "halt", "nop", "di", "ei", "im", "ex", "exx", "in", "out", "rl", "rla", "rlc",
    "rlca", "rr", "rra", "rrc", "rrca", "sla", "sra", "srl", "sll", "bit", "set", "res", "neg",
    "cpl", "ccf", "scf", "daa", "ldir", "lddr", "reti", "retn", "org", "equ", "db", "dw", "ds",
    "defb", "defw", "defs", "defm", "end", "endif", "macro", "endm", "include", "incbin"};

bool reserved(const std::string& word)
{
    // Case is ignored, so "LD" and "Ld" are caught as well as "ld". Entries in Reserved must
    // therefore be written in lower case or they would not match.
    std::string lower;
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold in non-ASCII text.
    for (char c : word)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::find(std::begin(Reserved), std::end(Reserved), lower) != std::end(Reserved);
}

}  // namespace

std::string assemblerData(std::span<const std::uint8_t> bytes, const std::string& label,
                          const CodeStyle& style)
{
    const Dialect dialect = dialectOf(style.syntax);
    const int perLine = perLineOf(style, AssemblerDefaultPerLine);
    // With no bytes this label line is the whole result.
    std::string text = label + (dialect.colon ? ":\n" : "\n");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Ten bytes at 8 per line give two lines: bytes 0 and 8 open one with the directive, the
        // others follow a comma.
        const bool first = i % static_cast<std::size_t>(perLine) == 0;
        if (first)
            text += std::string("\t") + dialect.directive + " ";
        else
            text += ",";
        text += number(bytes[i], style.base, dialect);
        // A line ends when full or when the data runs out. One test covers both, so a last line
        // that is exactly full gets a single line end.
        if (i % static_cast<std::size_t>(perLine) == static_cast<std::size_t>(perLine - 1) ||
            i + 1 == bytes.size())
            text += "\n";
    }
    return text;
}

std::string cArray(std::span<const std::uint8_t> bytes, const std::string& identifier,
                   bool forHeader, const CodeStyle& style)
{
    // The style's syntax is not looked at here; only its base and line length count.
    const Dialect dialect = dialectOf(CodeSyntax::C);
    const std::size_t perLine = static_cast<std::size_t>(perLineOf(style, CDefaultPerLine));
    // The guard is the identifier in capitals plus _H, so "title" gives TITLE_H. Two headers made
    // with the same identifier would share a guard, and the second would be skipped when both are
    // included.
    std::string guard;
    for (char c : identifier)
        guard += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    guard += "_H";
    // Built once, so the extern line and the definition cannot disagree about the size.
    const std::string declaration =
        "const unsigned char " + identifier + "[" + std::to_string(bytes.size()) + "]";

    std::string text;
    if (forHeader)
        text += "#ifndef " + guard + "\n#define " + guard + "\n\n";
    else
        text += "extern " + declaration + ";\n";
    text += (forHeader ? "static " : "") + declaration + " = {\n";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % perLine == 0)
            text += "   ";
        // Appended piece by piece: GCC 12 at -O2 sees an overlap in " " + string that is none.
        text += ' ';
        // A request for binary comes out as hex.
        text += number(bytes[i], style.base == NumberBase::Dec ? NumberBase::Dec : NumberBase::Hex,
                       dialect);
        // The last element gets a comma too, which C allows in an initialiser.
        text += ',';
        if (i % perLine == perLine - 1 || i + 1 == bytes.size())
            text += "\n";
    }
    text += "};\n";
    if (forHeader)
        text += "\n#endif\n";
    return text;
}

std::string codeIdentifierOf(const std::string& name)
{
    std::string identifier;
    // Works byte by byte, so a character of several bytes in UTF-8 becomes several underscores in
    // the C locale.
    for (char c : name)
        identifier += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    // The empty test comes first because it guards the look at the first character. "48k" becomes
    // "screen_48k" and an empty name "screen_".
    if (identifier.empty() || std::isdigit(static_cast<unsigned char>(identifier[0])))
        identifier.insert(0, "screen_");
    // Checked last, on the finished name. One underscore is enough, since no entry in Reserved
    // ends with one.
    if (reserved(identifier))
        identifier += '_';
    return identifier;
}

std::string codeIdentifierOfFile(const std::string& fileName)
{
    // The rules for names apply to the stem alone, so an extension adds nothing to the identifier.
    return codeIdentifierOf(fileStem(fileName));
}
