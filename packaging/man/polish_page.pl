#!/usr/bin/perl -CSD -p
# Finishes a page that help2man made from Japanese help texts:
# - groff breaks lines only at spaces, so long Japanese lines would spill over the margin: a
#   zero-width break point (\:) goes between two Japanese characters, except before closing
#   punctuation and after an opening bracket, and after a comma or full stop before a Latin
#   word (a list of file names joined by "、" has no space to break at); the page is set flush left (.ad l) without
#   hyphenation (.nh), as filling with stretched spaces reads badly in Japanese;
# - each line of the description in --help is a paragraph of its own there, and stays one;
# - "-o,--out": help2man sets only the first name in bold when no space follows the comma;
# - the NAME line stays as written: whatis and apropos index it, and read a break point as text.
use utf8;
use strict;
use warnings;

our ($cjk, $closing, $opening, $section, $previous_text);
BEGIN {
    $cjk = qr/[\p{Han}\p{Hiragana}\p{Katakana}\x{3000}-\x{303F}\x{FF00}-\x{FFEF}]/;
    $closing = qr/[、。，．）」』】〕・ー：；？！ぁぃぅぇぉっゃゅょァィゥェォッャュョ]/;
    $opening = qr/[（「『【〔]/;
    $section = "";
    $previous_text = 0;
}

if (/^\.TH /) {
    $_ .= ".ad l\n.nh\n";
} elsif (/^\.S[HS] (.*)/) {
    $section = $1;
} elsif (!/^\.\\"/) {
    my $text = !/^\./;
    $_ = ".PP\n$_" if $text && $previous_text && $section eq "DESCRIPTION";
    $previous_text = $text && /。$/;
    if ($section ne "NAME") {
        s/((?!$opening)$cjk)(?=(?!$closing)$cjk)/$1\\:/g;
        s/([、。])(?=[A-Za-z0-9])/$1\\:/g;
    }
    s/^(\\fB\\-\w+\\fR),\\-\\-((?:\\-|\w)+)/$1,\\fB\\-\\-$2\\fR/;
}
