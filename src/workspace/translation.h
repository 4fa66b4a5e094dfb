// The program's language and the English catalog of its texts. The Japanese texts are the
// source and the default; a text is marked for translation by passing its literal to Tr (or,
// where the literal must stay a constant, TEVRA_TEXT at its definition and Tr where it is
// shown), and its English goes into english_catalog.cpp and, a second time, into
// tests/workspace/english_catalog_en.ts. The catalog test finds every marked literal in the
// sources and fails on one without English, and holds every entry to its second copy.
#pragma once

#include <string>

// Marks a literal for the catalog without translating it (for constants translated later).
#define TEVRA_TEXT(text) text

namespace tevra {

enum class Language { Japanese, English };

// TEVRA_LANG=en or ja when set; else English when the first set of LC_ALL, LC_MESSAGES and LANG
// starts with "en"; else Japanese. Decided at the first call.
Language UiLanguage();
// The same decision from given values (null for unset), for the tests and the front ends.
Language ChooseLanguage(const char* tevraLang, const char* lcAll, const char* lcMessages,
                        const char* lang);
// Overrides the decision (tests; the front ends' own option, if they have one).
void SetUiLanguage(Language language);

// The text in the program's language: the Japanese source itself, or its English. A text that
// the catalog lacks stays Japanese (the catalog test keeps that from happening).
const char* Tr(const char* japanese);

// The English of a source text, or null when the catalog has none.
const char* EnglishOf(const char* japanese);

}  // namespace tevra
