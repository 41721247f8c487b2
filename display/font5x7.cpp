// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in 5x7 font: the glyphs of codes 32..239, each drawn out row by row.
#include "display/font5x7.h"

#include "model/screen_image.h"

namespace {

// One glyph row from five dots, '#' lit and '.' dark; the leftmost dot is bit 7, as in
// the screen's bytes.
consteval unsigned char dots(const char (&row)[FontGlyphColumns + 1])
{
    unsigned char bits = 0;
    for (int column = 0; column < FontGlyphColumns; ++column) {
        if (row[column] == '#') {
            bits = static_cast<unsigned char>(bits | pixelMask(column));
        }
    }
    return bits;
}

}  // namespace

const unsigned char Font5x7[1456] = {
    // Printable ASCII. Capitals and digits stand on row 5 and leave row 6 blank; small
    // letters have their bodies in rows 2..5, with ascenders above and descenders in row 6.

    // 32 space
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),

    // 33 exclamation mark
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("....."),
    dots("..#.."),
    dots("....."),

    // 34 quotation mark
    dots(".#.#."),
    dots(".#.#."),
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),

    // 35 number sign
    dots(".#.#."),
    dots("#####"),
    dots(".#.#."),
    dots(".#.#."),
    dots("#####"),
    dots(".#.#."),
    dots("....."),

    // 36 dollar sign
    dots("..#.."),
    dots("#####"),
    dots("#.#.."),
    dots("#####"),
    dots("..#.#"),
    dots("#####"),
    dots("..#.."),

    // 37 percent sign
    dots("##..."),
    dots("##..#"),
    dots("...#."),
    dots("..#.."),
    dots(".#.##"),
    dots("#..##"),
    dots("....."),

    // 38 ampersand
    dots(".##.."),
    dots("#..#."),
    dots(".##.."),
    dots("#.#.#"),
    dots("#..#."),
    dots(".##.#"),
    dots("....."),

    // 39 apostrophe
    dots("..#.."),
    dots("..#.."),
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),

    // 40 left parenthesis
    dots("...#."),
    dots("..#.."),
    dots(".#..."),
    dots(".#..."),
    dots("..#.."),
    dots("...#."),
    dots("....."),

    // 41 right parenthesis
    dots(".#..."),
    dots("..#.."),
    dots("...#."),
    dots("...#."),
    dots("..#.."),
    dots(".#..."),
    dots("....."),

    // 42 asterisk
    dots("....."),
    dots("#.#.#"),
    dots(".###."),
    dots("#####"),
    dots(".###."),
    dots("#.#.#"),
    dots("....."),

    // 43 plus sign
    dots("....."),
    dots("..#.."),
    dots("..#.."),
    dots("#####"),
    dots("..#.."),
    dots("..#.."),
    dots("....."),

    // 44 comma
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),
    dots(".##.."),
    dots("..#.."),
    dots(".#..."),

    // 45 hyphen
    dots("....."),
    dots("....."),
    dots("....."),
    dots("#####"),
    dots("....."),
    dots("....."),
    dots("....."),

    // 46 full stop
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),
    dots(".##.."),
    dots(".##.."),
    dots("....."),

    // 47 slash
    dots("....#"),
    dots("...#."),
    dots("..#.."),
    dots("..#.."),
    dots(".#..."),
    dots("#...."),
    dots("....."),

    // 48 digit 0
    dots(".###."),
    dots("#...#"),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#...#"),
    dots(".###."),
    dots("....."),

    // 49 digit 1
    dots("..#.."),
    dots(".##.."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots(".###."),
    dots("....."),

    // 50 digit 2
    dots("#####"),
    dots("....#"),
    dots("....#"),
    dots("#####"),
    dots("#...."),
    dots("#####"),
    dots("....."),

    // 51 digit 3
    dots("#####"),
    dots("....#"),
    dots("....#"),
    dots(".####"),
    dots("....#"),
    dots("#####"),
    dots("....."),

    // 52 digit 4
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("#####"),
    dots("....#"),
    dots("....#"),
    dots("....."),

    // 53 digit 5
    dots("#####"),
    dots("#...."),
    dots("#...."),
    dots("#####"),
    dots("....#"),
    dots("#####"),
    dots("....."),

    // 54 digit 6
    dots("#####"),
    dots("#...."),
    dots("#...."),
    dots("#####"),
    dots("#...#"),
    dots("#####"),
    dots("....."),

    // 55 digit 7
    dots("#####"),
    dots("....#"),
    dots("....#"),
    dots("....#"),
    dots("....#"),
    dots("....#"),
    dots("....."),

    // 56 digit 8
    dots("#####"),
    dots("#...#"),
    dots("#...#"),
    dots("#####"),
    dots("#...#"),
    dots("#####"),
    dots("....."),

    // 57 digit 9
    dots("#####"),
    dots("#...#"),
    dots("#...#"),
    dots("#####"),
    dots("....#"),
    dots("#####"),
    dots("....."),

    // 58 colon
    dots("....."),
    dots(".##.."),
    dots(".##.."),
    dots("....."),
    dots(".##.."),
    dots(".##.."),
    dots("....."),

    // 59 semicolon
    dots("....."),
    dots(".##.."),
    dots(".##.."),
    dots("....."),
    dots(".##.."),
    dots("..#.."),
    dots(".#..."),

    // 60 less-than sign
    dots("....."),
    dots("....#"),
    dots("..##."),
    dots("##..."),
    dots("..##."),
    dots("....#"),
    dots("....."),

    // 61 equals sign
    dots("....."),
    dots("....."),
    dots("#####"),
    dots("....."),
    dots("#####"),
    dots("....."),
    dots("....."),

    // 62 greater-than sign
    dots("....."),
    dots("#...."),
    dots(".##.."),
    dots("...##"),
    dots(".##.."),
    dots("#...."),
    dots("....."),

    // 63 question mark
    dots("#####"),
    dots("....#"),
    dots("..###"),
    dots("..#.."),
    dots("....."),
    dots("..#.."),
    dots("....."),

    // 64 at sign
    dots(".###."),
    dots("#...#"),
    dots("#.###"),
    dots("#.#.#"),
    dots("#.###"),
    dots("#...."),
    dots("....."),

    // 65 capital A
    dots(".####"),
    dots("#...#"),
    dots("#...#"),
    dots("#####"),
    dots("#...#"),
    dots("#...#"),
    dots("....."),

    // 66 capital B
    dots("####."),
    dots("#...#"),
    dots("#####"),
    dots("#...#"),
    dots("#...#"),
    dots("#####"),
    dots("....."),

    // 67 capital C
    dots("#####"),
    dots("#...."),
    dots("#...."),
    dots("#...."),
    dots("#...."),
    dots("#####"),
    dots("....."),

    // 68 capital D
    dots("####."),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("####."),
    dots("....."),

    // 69 capital E
    dots("#####"),
    dots("#...."),
    dots("####."),
    dots("#...."),
    dots("#...."),
    dots("#####"),
    dots("....."),

    // 70 capital F
    dots("#####"),
    dots("#...."),
    dots("####."),
    dots("#...."),
    dots("#...."),
    dots("#...."),
    dots("....."),

    // 71 capital G
    dots("#####"),
    dots("#...."),
    dots("#...."),
    dots("#..##"),
    dots("#...#"),
    dots("#####"),
    dots("....."),

    // 72 capital H
    dots("#...#"),
    dots("#...#"),
    dots("#####"),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("....."),

    // 73 capital I
    dots(".###."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots(".###."),
    dots("....."),

    // 74 capital J
    dots("....#"),
    dots("....#"),
    dots("....#"),
    dots("....#"),
    dots("#...#"),
    dots("#####"),
    dots("....."),

    // 75 capital K
    dots("#...#"),
    dots("#..#."),
    dots("###.."),
    dots("#..#."),
    dots("#...#"),
    dots("#...#"),
    dots("....."),

    // 76 capital L
    dots("#...."),
    dots("#...."),
    dots("#...."),
    dots("#...."),
    dots("#...."),
    dots("#####"),
    dots("....."),

    // 77 capital M
    dots("#...#"),
    dots("##.##"),
    dots("#.#.#"),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("....."),

    // 78 capital N
    dots("#...#"),
    dots("##..#"),
    dots("#.#.#"),
    dots("#..##"),
    dots("#...#"),
    dots("#...#"),
    dots("....."),

    // 79 capital O
    dots("#####"),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("#####"),
    dots("....."),

    // 80 capital P
    dots("#####"),
    dots("#...#"),
    dots("#####"),
    dots("#...."),
    dots("#...."),
    dots("#...."),
    dots("....."),

    // 81 capital Q
    dots("#####"),
    dots("#...#"),
    dots("#...#"),
    dots("#.#.#"),
    dots("#..#."),
    dots("##.##"),
    dots("....."),

    // 82 capital R
    dots("#####"),
    dots("#...#"),
    dots("#####"),
    dots("#.#.."),
    dots("#..#."),
    dots("#...#"),
    dots("....."),

    // 83 capital S
    dots("#####"),
    dots("#...."),
    dots("#####"),
    dots("....#"),
    dots("....#"),
    dots("#####"),
    dots("....."),

    // 84 capital T
    dots("#####"),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("....."),

    // 85 capital U
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("#####"),
    dots("....."),

    // 86 capital V
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots(".#.#."),
    dots("..#.."),
    dots("....."),

    // 87 capital W
    dots("#...#"),
    dots("#...#"),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("##.##"),
    dots("#...#"),
    dots("....."),

    // 88 capital X
    dots("#...#"),
    dots(".#.#."),
    dots("..#.."),
    dots("..#.."),
    dots(".#.#."),
    dots("#...#"),
    dots("....."),

    // 89 capital Y
    dots("#...#"),
    dots("#...#"),
    dots(".#.#."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("....."),

    // 90 capital Z
    dots("#####"),
    dots("....#"),
    dots("...#."),
    dots("..#.."),
    dots(".#..."),
    dots("#####"),
    dots("....."),

    // 91 left square bracket
    dots(".###."),
    dots(".#..."),
    dots(".#..."),
    dots(".#..."),
    dots(".#..."),
    dots(".###."),
    dots("....."),

    // 92 backslash
    dots("#...."),
    dots(".#..."),
    dots("..#.."),
    dots("..#.."),
    dots("...#."),
    dots("....#"),
    dots("....."),

    // 93 right square bracket
    dots(".###."),
    dots("...#."),
    dots("...#."),
    dots("...#."),
    dots("...#."),
    dots(".###."),
    dots("....."),

    // 94 circumflex accent
    dots("..#.."),
    dots(".#.#."),
    dots("#...#"),
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),

    // 95 underscore
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),
    dots("#####"),

    // 96 grave accent
    dots(".#..."),
    dots("..#.."),
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),

    // 97 small a
    dots("....."),
    dots("....."),
    dots(".####"),
    dots("#...#"),
    dots("#..##"),
    dots(".##.#"),
    dots("....."),

    // 98 small b
    dots("#...."),
    dots("#...."),
    dots("####."),
    dots("#...#"),
    dots("#...#"),
    dots("####."),
    dots("....."),

    // 99 small c
    dots("....."),
    dots("....."),
    dots(".####"),
    dots("#...."),
    dots("#...."),
    dots(".####"),
    dots("....."),

    // 100 small d
    dots("....#"),
    dots("....#"),
    dots(".####"),
    dots("#...#"),
    dots("#...#"),
    dots(".####"),
    dots("....."),

    // 101 small e
    dots("....."),
    dots("....."),
    dots(".###."),
    dots("#####"),
    dots("#...."),
    dots(".###."),
    dots("....."),

    // 102 small f
    dots("..##."),
    dots(".#..."),
    dots("####."),
    dots(".#..."),
    dots(".#..."),
    dots(".#..."),
    dots("....."),

    // 103 small g
    dots("....."),
    dots("....."),
    dots(".####"),
    dots("#...#"),
    dots(".####"),
    dots("....#"),
    dots(".###."),

    // 104 small h
    dots("#...."),
    dots("#...."),
    dots("####."),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("....."),

    // 105 small i
    dots("..#.."),
    dots("....."),
    dots(".##.."),
    dots("..#.."),
    dots("..#.."),
    dots(".###."),
    dots("....."),

    // 106 small j
    dots("...#."),
    dots("....."),
    dots("..##."),
    dots("...#."),
    dots("...#."),
    dots("#..#."),
    dots(".##.."),

    // 107 small k
    dots("#...."),
    dots("#...."),
    dots("#..#."),
    dots("#.#.."),
    dots("###.."),
    dots("#..#."),
    dots("....."),

    // 108 small l
    dots(".##.."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots(".###."),
    dots("....."),

    // 109 small m
    dots("....."),
    dots("....."),
    dots("####."),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("....."),

    // 110 small n
    dots("....."),
    dots("....."),
    dots("####."),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("....."),

    // 111 small o
    dots("....."),
    dots("....."),
    dots(".###."),
    dots("#...#"),
    dots("#...#"),
    dots(".###."),
    dots("....."),

    // 112 small p
    dots("....."),
    dots("....."),
    dots("####."),
    dots("#...#"),
    dots("#...#"),
    dots("####."),
    dots("#...."),

    // 113 small q
    dots("....."),
    dots("....."),
    dots(".####"),
    dots("#...#"),
    dots("#...#"),
    dots(".####"),
    dots("....#"),

    // 114 small r
    dots("....."),
    dots("....."),
    dots("#.##."),
    dots("##..#"),
    dots("#...."),
    dots("#...."),
    dots("....."),

    // 115 small s
    dots("....."),
    dots("....."),
    dots(".####"),
    dots("##..."),
    dots("...##"),
    dots("####."),
    dots("....."),

    // 116 small t
    dots(".#..."),
    dots(".#..."),
    dots("####."),
    dots(".#..."),
    dots(".#..#"),
    dots("..##."),
    dots("....."),

    // 117 small u
    dots("....."),
    dots("....."),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots(".####"),
    dots("....."),

    // 118 small v
    dots("....."),
    dots("....."),
    dots("#...#"),
    dots("#...#"),
    dots(".#.#."),
    dots("..#.."),
    dots("....."),

    // 119 small w
    dots("....."),
    dots("....."),
    dots("#...#"),
    dots("#.#.#"),
    dots("#.#.#"),
    dots(".#.#."),
    dots("....."),

    // 120 small x
    dots("....."),
    dots("....."),
    dots("##.##"),
    dots("..#.."),
    dots("..#.."),
    dots("##.##"),
    dots("....."),

    // 121 small y
    dots("....."),
    dots("....."),
    dots("#...#"),
    dots("#...#"),
    dots(".####"),
    dots("....#"),
    dots(".###."),

    // 122 small z
    dots("....."),
    dots("....."),
    dots("#####"),
    dots("...#."),
    dots(".#..."),
    dots("#####"),
    dots("....."),

    // 123 left curly bracket
    dots("...##"),
    dots("..#.."),
    dots("..#.."),
    dots(".#..."),
    dots("..#.."),
    dots("..#.."),
    dots("...##"),

    // 124 vertical line
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("....."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),

    // 125 right curly bracket
    dots("##..."),
    dots("..#.."),
    dots("..#.."),
    dots("...#."),
    dots("..#.."),
    dots("..#.."),
    dots("##..."),

    // 126 tilde
    dots("....."),
    dots("....."),
    dots(".#..."),
    dots("#.#.#"),
    dots("...#."),
    dots("....."),
    dots("....."),

    // The PC's picture for code 127.

    // 127 house
    dots("..#.."),
    dots(".#.#."),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("#####"),
    dots("....."),

    // Code page 866 from here on. The Cyrillic capitals А..Я, rounder than the square Latin
    // capitals; Е, М, Н and Х share the Latin bitmaps.

    // 128 Cyrillic capital А
    dots("..###"),
    dots(".#..#"),
    dots("#...#"),
    dots("#####"),
    dots("#...#"),
    dots("#...#"),
    dots("....."),

    // 129 Cyrillic capital Б
    dots("#####"),
    dots("#...."),
    dots("####."),
    dots("#...#"),
    dots("#...#"),
    dots("####."),
    dots("....."),

    // 130 Cyrillic capital В
    dots("####."),
    dots("#...#"),
    dots("####."),
    dots("#...#"),
    dots("#...#"),
    dots("####."),
    dots("....."),

    // 131 Cyrillic capital Г
    dots("#####"),
    dots("#...."),
    dots("#...."),
    dots("#...."),
    dots("#...."),
    dots("#...."),
    dots("....."),

    // 132 Cyrillic capital Д
    dots(".###."),
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),
    dots("#####"),
    dots("#...#"),

    // 133 Cyrillic capital Е, the bitmap of capital E
    dots("#####"),
    dots("#...."),
    dots("####."),
    dots("#...."),
    dots("#...."),
    dots("#####"),
    dots("....."),

    // 134 Cyrillic capital Ж
    dots("#.#.#"),
    dots(".#.#."),
    dots(".###."),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("....."),

    // 135 Cyrillic capital З
    dots(".###."),
    dots("#...#"),
    dots("..##."),
    dots("....#"),
    dots("#...#"),
    dots(".###."),
    dots("....."),

    // 136 Cyrillic capital И
    dots("#...#"),
    dots("#...#"),
    dots("#..##"),
    dots("#.#.#"),
    dots("##..#"),
    dots("#...#"),
    dots("....."),

    // 137 Cyrillic capital Й
    dots(".###."),
    dots("#...#"),
    dots("#..##"),
    dots("#.#.#"),
    dots("##..#"),
    dots("#...#"),
    dots("....."),

    // 138 Cyrillic capital К
    dots("#..#."),
    dots("#.#.."),
    dots("##..."),
    dots("#.#.."),
    dots("#..#."),
    dots("#...#"),
    dots("....."),

    // 139 Cyrillic capital Л
    dots("..###"),
    dots(".#..#"),
    dots(".#..#"),
    dots(".#..#"),
    dots(".#..#"),
    dots("#...#"),
    dots("....."),

    // 140 Cyrillic capital М, the bitmap of capital M
    dots("#...#"),
    dots("##.##"),
    dots("#.#.#"),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("....."),

    // 141 Cyrillic capital Н, the bitmap of capital H
    dots("#...#"),
    dots("#...#"),
    dots("#####"),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("....."),

    // 142 Cyrillic capital О
    dots(".###."),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots(".###."),
    dots("....."),

    // 143 Cyrillic capital П
    dots("#####"),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("....."),

    // 144 Cyrillic capital Р
    dots("####."),
    dots("#...#"),
    dots("#...#"),
    dots("####."),
    dots("#...."),
    dots("#...."),
    dots("....."),

    // 145 Cyrillic capital С
    dots(".####"),
    dots("#...."),
    dots("#...."),
    dots("#...."),
    dots("#...."),
    dots(".####"),
    dots("....."),

    // 146 Cyrillic capital Т
    dots("#####"),
    dots("#.#.#"),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("....."),

    // 147 Cyrillic capital У
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots(".####"),
    dots("....#"),
    dots(".###."),
    dots("....."),

    // 148 Cyrillic capital Ф
    dots("..#.."),
    dots(".###."),
    dots("#.#.#"),
    dots("#.#.#"),
    dots(".###."),
    dots("..#.."),
    dots("....."),

    // 149 Cyrillic capital Х, the bitmap of capital X
    dots("#...#"),
    dots(".#.#."),
    dots("..#.."),
    dots("..#.."),
    dots(".#.#."),
    dots("#...#"),
    dots("....."),

    // 150 Cyrillic capital Ц
    dots("#..#."),
    dots("#..#."),
    dots("#..#."),
    dots("#..#."),
    dots("#..#."),
    dots("#####"),
    dots("....#"),

    // 151 Cyrillic capital Ч
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots(".####"),
    dots("....#"),
    dots("....#"),
    dots("....."),

    // 152 Cyrillic capital Ш
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#####"),
    dots("....."),

    // 153 Cyrillic capital Щ
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#####"),
    dots("....#"),

    // 154 Cyrillic capital Ъ
    dots("##..."),
    dots(".#..."),
    dots(".#..."),
    dots(".###."),
    dots(".#..#"),
    dots(".###."),
    dots("....."),

    // 155 Cyrillic capital Ы
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("##..#"),
    dots("#.#.#"),
    dots("##..#"),
    dots("....."),

    // 156 Cyrillic capital Ь
    dots("#...."),
    dots("#...."),
    dots("#...."),
    dots("####."),
    dots("#...#"),
    dots("####."),
    dots("....."),

    // 157 Cyrillic capital Э
    dots(".###."),
    dots("#...#"),
    dots("..###"),
    dots("....#"),
    dots("#...#"),
    dots(".###."),
    dots("....."),

    // 158 Cyrillic capital Ю
    dots("#..#."),
    dots("#.#.#"),
    dots("###.#"),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#..#."),
    dots("....."),

    // 159 Cyrillic capital Я
    dots(".####"),
    dots("#...#"),
    dots("#...#"),
    dots(".####"),
    dots(".#..#"),
    dots("#...#"),
    dots("....."),

    // The Cyrillic small letters а..п.

    // 160 Cyrillic small а
    dots("....."),
    dots("....."),
    dots(".####"),
    dots("#...#"),
    dots("#...#"),
    dots(".####"),
    dots("....."),

    // 161 Cyrillic small б
    dots("..###"),
    dots(".#..."),
    dots("####."),
    dots("#...#"),
    dots("#...#"),
    dots(".###."),
    dots("....."),

    // 162 Cyrillic small в
    dots("....."),
    dots("....."),
    dots("###.."),
    dots("####."),
    dots("#...#"),
    dots("####."),
    dots("....."),

    // 163 Cyrillic small г
    dots("....."),
    dots("....."),
    dots("#####"),
    dots("#...."),
    dots("#...."),
    dots("#...."),
    dots("....."),

    // 164 Cyrillic small д, the bitmap of small g
    dots("....."),
    dots("....."),
    dots(".####"),
    dots("#...#"),
    dots(".####"),
    dots("....#"),
    dots(".###."),

    // 165 Cyrillic small е, the bitmap of small e
    dots("....."),
    dots("....."),
    dots(".###."),
    dots("#####"),
    dots("#...."),
    dots(".###."),
    dots("....."),

    // 166 Cyrillic small ж
    dots("....."),
    dots("....."),
    dots("#.#.#"),
    dots(".###."),
    dots(".###."),
    dots("#.#.#"),
    dots("....."),

    // 167 Cyrillic small з
    dots("....."),
    dots("....."),
    dots(".###."),
    dots("....#"),
    dots("..##."),
    dots("....#"),
    dots(".###."),

    // 168 Cyrillic small и
    dots("....."),
    dots("....."),
    dots("#...#"),
    dots("#..##"),
    dots("#.#.#"),
    dots("##..#"),
    dots("....."),

    // 169 Cyrillic small й
    dots("....."),
    dots(".###."),
    dots("#...#"),
    dots("#..##"),
    dots("#.#.#"),
    dots("##..#"),
    dots("....."),

    // 170 Cyrillic small к
    dots("....."),
    dots("....."),
    dots("#..#."),
    dots("###.."),
    dots("#..#."),
    dots("#...#"),
    dots("....."),

    // 171 Cyrillic small л
    dots("....."),
    dots("....."),
    dots("..###"),
    dots(".#..#"),
    dots(".#..#"),
    dots("#...#"),
    dots("....."),

    // 172 Cyrillic small м
    dots("....."),
    dots("....."),
    dots("#...#"),
    dots("##.##"),
    dots("#.#.#"),
    dots("#...#"),
    dots("....."),

    // 173 Cyrillic small н
    dots("....."),
    dots("....."),
    dots("#...#"),
    dots("#####"),
    dots("#...#"),
    dots("#...#"),
    dots("....."),

    // 174 Cyrillic small о, the bitmap of small o
    dots("....."),
    dots("....."),
    dots(".###."),
    dots("#...#"),
    dots("#...#"),
    dots(".###."),
    dots("....."),

    // 175 Cyrillic small п
    dots("....."),
    dots("....."),
    dots("#####"),
    dots("#...#"),
    dots("#...#"),
    dots("#...#"),
    dots("....."),

    // Shades, dotted across the whole cell height so that they run on to the cell below.

    // 176 light shade
    dots("#..#."),
    dots("....."),
    dots(".#..#"),
    dots("....."),
    dots("#..#."),
    dots("....."),
    dots(".#..#"),

    // 177 medium shade, the ticker's separator
    dots("#.#.#"),
    dots(".#.#."),
    dots("#.#.#"),
    dots(".#.#."),
    dots("#.#.#"),
    dots(".#.#."),
    dots("#.#.#"),

    // 178 dark shade
    dots(".##.#"),
    dots("#####"),
    dots("#.##."),
    dots("#####"),
    dots(".##.#"),
    dots("#####"),
    dots("#.##."),

    // Box drawing. Single lines lie in column 2 and row 3, double lines in columns 1 and 3
    // and rows 2 and 4. A stroke that leaves the cell reaches its edge, so pieces stacked
    // above one another join; the blank sixth column keeps them apart sideways.

    // 179 box drawing: vertical
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),

    // 180 box drawing: vertical and left
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("###.."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),

    // 181 box drawing: vertical single and left double
    dots("..#.."),
    dots("..#.."),
    dots("###.."),
    dots("..#.."),
    dots("###.."),
    dots("..#.."),
    dots("..#.."),

    // 182 box drawing: vertical double and left single
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),
    dots("##.#."),
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),

    // 183 box drawing: down double and left single
    dots("....."),
    dots("....."),
    dots("....."),
    dots("####."),
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),

    // 184 box drawing: down single and left double
    dots("....."),
    dots("....."),
    dots("###.."),
    dots("..#.."),
    dots("###.."),
    dots("..#.."),
    dots("..#.."),

    // 185 box drawing: double vertical and left
    dots(".#.#."),
    dots(".#.#."),
    dots("##.#."),
    dots("...#."),
    dots("##.#."),
    dots(".#.#."),
    dots(".#.#."),

    // 186 box drawing: double vertical
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),

    // 187 box drawing: double down and left
    dots("....."),
    dots("....."),
    dots("####."),
    dots("...#."),
    dots("##.#."),
    dots(".#.#."),
    dots(".#.#."),

    // 188 box drawing: double up and left
    dots(".#.#."),
    dots(".#.#."),
    dots("##.#."),
    dots("...#."),
    dots("####."),
    dots("....."),
    dots("....."),

    // 189 box drawing: up double and left single
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),
    dots("####."),
    dots("....."),
    dots("....."),
    dots("....."),

    // 190 box drawing: up single and left double
    dots("..#.."),
    dots("..#.."),
    dots("###.."),
    dots("..#.."),
    dots("###.."),
    dots("....."),
    dots("....."),

    // 191 box drawing: down and left
    dots("....."),
    dots("....."),
    dots("....."),
    dots("###.."),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),

    // 192 box drawing: up and right
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("..###"),
    dots("....."),
    dots("....."),
    dots("....."),

    // 193 box drawing: up and horizontal
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("#####"),
    dots("....."),
    dots("....."),
    dots("....."),

    // 194 box drawing: down and horizontal
    dots("....."),
    dots("....."),
    dots("....."),
    dots("#####"),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),

    // 195 box drawing: vertical and right
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("..###"),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),

    // 196 box drawing: horizontal, the bitmap of the hyphen
    dots("....."),
    dots("....."),
    dots("....."),
    dots("#####"),
    dots("....."),
    dots("....."),
    dots("....."),

    // 197 box drawing: vertical and horizontal
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("#####"),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),

    // 198 box drawing: vertical single and right double
    dots("..#.."),
    dots("..#.."),
    dots("..###"),
    dots("..#.."),
    dots("..###"),
    dots("..#.."),
    dots("..#.."),

    // 199 box drawing: vertical double and right single
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.##"),
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),

    // 200 box drawing: double up and right
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.##"),
    dots(".#..."),
    dots(".####"),
    dots("....."),
    dots("....."),

    // 201 box drawing: double down and right
    dots("....."),
    dots("....."),
    dots(".####"),
    dots(".#..."),
    dots(".#.##"),
    dots(".#.#."),
    dots(".#.#."),

    // 202 box drawing: double up and horizontal
    dots(".#.#."),
    dots(".#.#."),
    dots("##.##"),
    dots("....."),
    dots("#####"),
    dots("....."),
    dots("....."),

    // 203 box drawing: double down and horizontal
    dots("....."),
    dots("....."),
    dots("#####"),
    dots("....."),
    dots("##.##"),
    dots(".#.#."),
    dots(".#.#."),

    // 204 box drawing: double vertical and right
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.##"),
    dots(".#..."),
    dots(".#.##"),
    dots(".#.#."),
    dots(".#.#."),

    // 205 box drawing: double horizontal
    dots("....."),
    dots("....."),
    dots("#####"),
    dots("....."),
    dots("#####"),
    dots("....."),
    dots("....."),

    // 206 box drawing: double vertical and horizontal
    dots(".#.#."),
    dots(".#.#."),
    dots("##.##"),
    dots("....."),
    dots("##.##"),
    dots(".#.#."),
    dots(".#.#."),

    // 207 box drawing: up single and horizontal double
    dots("..#.."),
    dots("..#.."),
    dots("#####"),
    dots("....."),
    dots("#####"),
    dots("....."),
    dots("....."),

    // 208 box drawing: up double and horizontal single
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),
    dots("#####"),
    dots("....."),
    dots("....."),
    dots("....."),

    // 209 box drawing: down single and horizontal double
    dots("....."),
    dots("....."),
    dots("#####"),
    dots("....."),
    dots("#####"),
    dots("..#.."),
    dots("..#.."),

    // 210 box drawing: down double and horizontal single
    dots("....."),
    dots("....."),
    dots("....."),
    dots("#####"),
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),

    // 211 box drawing: up double and right single
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),
    dots(".####"),
    dots("....."),
    dots("....."),
    dots("....."),

    // 212 box drawing: up single and right double
    dots("..#.."),
    dots("..#.."),
    dots("..###"),
    dots("..#.."),
    dots("..###"),
    dots("....."),
    dots("....."),

    // 213 box drawing: down single and right double
    dots("....."),
    dots("....."),
    dots("..###"),
    dots("..#.."),
    dots("..###"),
    dots("..#.."),
    dots("..#.."),

    // 214 box drawing: down double and right single
    dots("....."),
    dots("....."),
    dots("....."),
    dots(".####"),
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),

    // 215 box drawing: vertical double and horizontal single
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),
    dots("#####"),
    dots(".#.#."),
    dots(".#.#."),
    dots(".#.#."),

    // 216 box drawing: vertical single and horizontal double
    dots("..#.."),
    dots("..#.."),
    dots("#####"),
    dots("..#.."),
    dots("#####"),
    dots("..#.."),
    dots("..#.."),

    // 217 box drawing: up and left
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),
    dots("###.."),
    dots("....."),
    dots("....."),
    dots("....."),

    // 218 box drawing: down and right
    dots("....."),
    dots("....."),
    dots("....."),
    dots("..###"),
    dots("..#.."),
    dots("..#.."),
    dots("..#.."),

    // Blocks, made of 2 by 3 dot blocks around a blank centre column and a blank row 3.

    // 219 full block
    dots("##.##"),
    dots("##.##"),
    dots("##.##"),
    dots("....."),
    dots("##.##"),
    dots("##.##"),
    dots("##.##"),

    // 220 lower half block
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),
    dots("##.##"),
    dots("##.##"),
    dots("##.##"),

    // 221 left half block
    dots("##..."),
    dots("##..."),
    dots("##..."),
    dots("....."),
    dots("##..."),
    dots("##..."),
    dots("##..."),

    // 222 right half block
    dots("...##"),
    dots("...##"),
    dots("...##"),
    dots("....."),
    dots("...##"),
    dots("...##"),
    dots("...##"),

    // 223 upper half block
    dots("##.##"),
    dots("##.##"),
    dots("##.##"),
    dots("....."),
    dots("....."),
    dots("....."),
    dots("....."),

    // The Cyrillic small letters р..я.

    // 224 Cyrillic small р, the bitmap of small p
    dots("....."),
    dots("....."),
    dots("####."),
    dots("#...#"),
    dots("#...#"),
    dots("####."),
    dots("#...."),

    // 225 Cyrillic small с
    dots("....."),
    dots("....."),
    dots(".###."),
    dots("#...."),
    dots("#...."),
    dots(".###."),
    dots("....."),

    // 226 Cyrillic small т, the bitmap of small m
    dots("....."),
    dots("....."),
    dots("####."),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("....."),

    // 227 Cyrillic small у, the bitmap of small y
    dots("....."),
    dots("....."),
    dots("#...#"),
    dots("#...#"),
    dots(".####"),
    dots("....#"),
    dots(".###."),

    // 228 Cyrillic small ф
    dots("....."),
    dots("..#.."),
    dots(".###."),
    dots("#.#.#"),
    dots("#.#.#"),
    dots(".###."),
    dots("..#.."),

    // 229 Cyrillic small х
    dots("....."),
    dots("....."),
    dots("#...#"),
    dots(".#.#."),
    dots(".#.#."),
    dots("#...#"),
    dots("....."),

    // 230 Cyrillic small ц
    dots("....."),
    dots("....."),
    dots("#..#."),
    dots("#..#."),
    dots("#..#."),
    dots("#####"),
    dots("....#"),

    // 231 Cyrillic small ч
    dots("....."),
    dots("....."),
    dots("#...#"),
    dots("#...#"),
    dots(".####"),
    dots("....#"),
    dots("....."),

    // 232 Cyrillic small ш
    dots("....."),
    dots("....."),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#####"),
    dots("....."),

    // 233 Cyrillic small щ
    dots("....."),
    dots("....."),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#.#.#"),
    dots("#####"),
    dots("....#"),

    // 234 Cyrillic small ъ
    dots("....."),
    dots("....."),
    dots("##..."),
    dots(".###."),
    dots(".#..#"),
    dots(".###."),
    dots("....."),

    // 235 Cyrillic small ы
    dots("....."),
    dots("....."),
    dots("#...#"),
    dots("##..#"),
    dots("#.#.#"),
    dots("##..#"),
    dots("....."),

    // 236 Cyrillic small ь
    dots("....."),
    dots("....."),
    dots("#...."),
    dots("####."),
    dots("#...#"),
    dots("####."),
    dots("....."),

    // 237 Cyrillic small э
    dots("....."),
    dots("....."),
    dots(".###."),
    dots("..###"),
    dots("....#"),
    dots(".###."),
    dots("....."),

    // 238 Cyrillic small ю
    dots("....."),
    dots("....."),
    dots("#.##."),
    dots("###.#"),
    dots("#.#.#"),
    dots("#.##."),
    dots("....."),

    // 239 Cyrillic small я
    dots("....."),
    dots("....."),
    dots(".####"),
    dots("#...#"),
    dots(".####"),
    dots("#...#"),
    dots("....."),
};
