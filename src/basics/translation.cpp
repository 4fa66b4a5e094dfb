/*
 * Looks Japanese source texts up in the English catalog when the language is English, and hands
 * them back unchanged otherwise. The language sits in one atomic, decided from the environment at
 * first use unless SetUiLanguage has stored one before; a later store counts from the next lookup.
 * FillIn works apart from both, on a text that is already translated.
 */
#include "basics/translation.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace tevra {

// english_catalog.cpp
struct CatalogEntry {
    const char* japanese;
    const char* english;
};
extern const CatalogEntry kEnglishCatalog[];
extern const std::size_t kEnglishCatalogSize;

namespace {

// -1 undecided, else a Language.
std::atomic<int> g_language{-1};

// An empty variable counts as unset, so an empty LC_ALL leaves the choice to LC_MESSAGES.
bool Set(const char* value) { return value && *value; }

}  // namespace

Language ChooseLanguage(const char* tevraLang, const char* lcAll, const char* lcMessages,
                        const char* lang) {
    // Two letters decide, so "en_US" is English; a value such as "fr" falls through to the locale
    // variables.
    if (Set(tevraLang)) {
        if (std::strncmp(tevraLang, "en", 2) == 0) return Language::English;
        if (std::strncmp(tevraLang, "ja", 2) == 0) return Language::Japanese;
    }
    // The first set one decides, as for the C library's own message catalogs.
    const char* locale = Set(lcAll) ? lcAll : Set(lcMessages) ? lcMessages : lang;
    // LC_ALL=C with LANG=en_US gives Japanese: "C" is set, so LANG is not looked at.
    if (Set(locale) && std::strncmp(locale, "en", 2) == 0) return Language::English;
    return Language::Japanese;
}

Language UiLanguage() {
    int language = g_language.load();
    if (language < 0) {
        language =
            static_cast<int>(ChooseLanguage(std::getenv("TEVRA_LANG"), std::getenv("LC_ALL"),
                                            std::getenv("LC_MESSAGES"), std::getenv("LANG")));
        g_language.store(language);
    }
    return static_cast<Language>(language);
}

void SetUiLanguage(Language language) { g_language.store(static_cast<int>(language)); }

const char* EnglishOf(const char* japanese) {
    // Built once, at the first lookup. The keys are views into the catalog's own strings, and of
    // two entries with the same Japanese the first stays.
    static const std::unordered_map<std::string_view, const char*> catalog = [] {
        std::unordered_map<std::string_view, const char*> map;
        for (std::size_t i = 0; i < kEnglishCatalogSize; ++i)
            map.emplace(kEnglishCatalog[i].japanese, kEnglishCatalog[i].english);
        return map;
    }();
    const auto found = catalog.find(japanese);
    return found == catalog.end() ? nullptr : found->second;
}

const char* TranslateSource(const char* japanese) {
    if (UiLanguage() != Language::English) return japanese;
    const char* english = EnglishOf(japanese);
    return english ? english : japanese;
}

// One pass from left to right that does not scan inserted values again, so a "%s" inside a value
// stays as it is. "%s / %s" with the single value "3" gives "3 / %s"; surplus values are dropped.
std::string FillIn(const char* text, std::initializer_list<std::string_view> values) {
    std::string filled;
    const std::string_view source(text);
    auto value = values.begin();
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '%' && i + 1 < source.size() && source[i + 1] == 's' &&
            value != values.end()) {
            filled += *value++;
            ++i;
        } else {
            filled += source[i];
        }
    }
    return filled;
}

}  // namespace tevra
