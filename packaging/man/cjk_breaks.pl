#!/usr/bin/perl -CSD -p
# Lets groff break Japanese text between characters, as Japanese is set: it breaks lines only at
# spaces otherwise, and long lines spill over the margin. Adds a zero-width break point (\:)
# between two Japanese characters, except before closing punctuation and after an opening
# bracket; the page is set flush left (.ad l) without hyphenation (.nh), as filling with
# stretched spaces reads badly in Japanese.
use utf8;
use strict;
use warnings;

our $cjk;
BEGIN { $cjk = qr/[\p{Han}\p{Hiragana}\p{Katakana}\x{3000}-\x{303F}\x{FF00}-\x{FFEF}]/; }
my $closing = qr/[、。，．）」』】〕・ー：；？！ぁぃぅぇぉっゃゅょァィゥェォッャュョ]/;
my $opening = qr/[（「『【〔]/;

if (/^\.TH /) {
    $_ .= ".ad l\n.nh\n";
} elsif (!/^\.\\"/) {
    s/((?!$opening)$cjk)(?=(?!$closing)$cjk)/$1\\:/g;
}
