// The program's language and the English catalog of its texts. The Japanese texts are the
// source and the default; a text is marked for translation by passing its literal to Tr (or,
// where the literal must stay a constant, TEVRA_TEXT at its definition and Tr where it is
// shown), and its English goes into english_catalog.cpp and, a second time, into
// tests/basics/english_catalog_en.ts. The catalog test finds every marked literal in the
// sources and fails on one without English, and holds every entry to its second copy.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// Marks a literal for the catalog without translating it: a Message, for constants shown later.
#define TEVRA_TEXT(text) ::tevra::Message(text)

namespace tevra {

// A text of the catalog kept for later (TEVRA_TEXT). It has no conversion to a string, so it
// reaches the user only through Tr: a constant shown untranslated does not compile.
class Message {
  public:
    explicit constexpr Message(const char* japanese) : m_japanese(japanese) {}
    // The Japanese source: the catalog's key, for comparing, never for showing.
    constexpr const char* Source() const { return m_japanese; }
    constexpr bool operator==(const Message& other) const = default;

  private:
    const char* m_japanese;
};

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
// the catalog lacks stays Japanese (the catalog test keeps that from happening). Only a literal
// (which the catalog test reads where it stands) or a Message is taken, never a pointer whose
// text the test cannot see.
const char* TranslateSource(const char* japanese);
template <std::size_t N>
const char* Tr(const char (&japanese)[N]) {
    return TranslateSource(japanese);
}
inline const char* Tr(Message message) { return TranslateSource(message.Source()); }

// A text (as Tr gives it) with each "%s" replaced by the next of values: a whole sentence is
// translated, so that each language puts the values where its word order wants them (the
// catalog test keeps the same %s in both).
std::string FillIn(const char* text, std::initializer_list<std::string_view> values);

// The English of a source text, or null when the catalog has none.
const char* EnglishOf(const char* japanese);

}  // namespace tevra
