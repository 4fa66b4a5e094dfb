// The program's language and its English catalog.
#include "workspace/translation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tevra {

// english_catalog.cpp, from the library's own table.
struct CatalogEntry {
    const char* japanese;
    const char* english;
};
extern const CatalogEntry kEnglishCatalog[];
extern const std::size_t kEnglishCatalogSize;

namespace {

// The text of one C++ string literal's body (escapes resolved as far as our texts use them).
std::string Unescape(const std::string& body) {
    std::string text;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\' || i + 1 == body.size()) {
            text += body[i];
            continue;
        }
        const char next = body[++i];
        text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return text;
}

struct Marked {
    std::string text;
    std::string where;
};

// Every literal passed to Tr or TEVRA_TEXT in the sources, adjacent literals joined.
std::vector<Marked> MarkedTexts() {
    const std::regex call(R"re(\b(?:Tr|TEVRA_TEXT)\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re");
    const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    std::vector<Marked> marked;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(TEVRA_SOURCE_DIR) + "/src")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream content;
        content << in.rdbuf();
        const std::string source = content.str();
        for (std::sregex_iterator m(source.begin(), source.end(), call), end; m != end; ++m) {
            std::string text;
            const std::string literals = (*m)[1];
            for (std::sregex_iterator l(literals.begin(), literals.end(), literal); l != end; ++l)
                text += Unescape((*l)[1]);
            marked.push_back({text, entry.path().filename().string()});
        }
    }
    return marked;
}

// The printf conversions of a text that take an argument, in order ("%%" takes none).
std::vector<std::string> Conversions(const std::string& text) {
    const std::regex conversion(
        R"(%[-+ #0]*[0-9*]*(?:\.[0-9*]+)?(?:hh|h|ll|l|j|z|t|L)?[diouxXeEfFgGaAcspn%])");
    std::vector<std::string> found;
    for (std::sregex_iterator m(text.begin(), text.end(), conversion), end; m != end; ++m)
        if (m->str() != "%%") found.push_back(m->str());
    return found;
}

bool HasJapanese(const std::string& text) {
    // Kana and the common ideographs all begin with the UTF-8 lead bytes E3 to E9; the
    // fullwidth forms with EF BC / EF BD.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0xE3 && byte <= 0xE9) return true;
        if (byte == 0xEF && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xFE) == 0xBC)
            return true;
    }
    return false;
}

TEST(TranslationTest, EveryMarkedTextHasItsEnglish) {
    const std::vector<Marked> marked = MarkedTexts();
    ASSERT_FALSE(marked.empty());
    for (const Marked& m : marked) {
        const char* english = EnglishOf(m.text.c_str());
        ASSERT_NE(english, nullptr) << m.where << ": no English for \"" << m.text << '"';
        EXPECT_FALSE(HasJapanese(english)) << m.where << ": " << english;
        EXPECT_EQ(Conversions(m.text), Conversions(english)) << m.where << ": " << m.text;
    }
}

// The text between <tag> and </tag> from `from` on, with XML's five entities resolved; `from`
// moves past the closing tag. False when there is none.
bool NextElement(const std::string& xml, const std::string& tag, std::size_t& from,
                 std::string& text) {
    const std::size_t open = xml.find("<" + tag + ">", from);
    if (open == std::string::npos) return false;
    const std::size_t start = open + tag.size() + 2;
    const std::size_t close = xml.find("</" + tag + ">", start);
    if (close == std::string::npos) return false;
    from = close + tag.size() + 3;
    text.clear();
    static const std::pair<const char*, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (std::size_t i = start; i < close;) {
        bool entity = false;
        for (const auto& [name, character] : kEntities)
            if (xml.compare(i, std::strlen(name), name) == 0) {
                text += character;
                i += std::strlen(name);
                entity = true;
                break;
            }
        if (!entity) text += xml[i++];
    }
    return true;
}

// The catalog's English against its second copy in Qt Linguist's format, entry by entry: a
// text given another text's English, or a new entry made in one place only, fails.
TEST(TranslationTest, EveryEntryMatchesItsSecondCopy) {
    std::ifstream in(std::string(TEVRA_SOURCE_DIR) + "/tests/workspace/english_catalog_en.ts");
    ASSERT_TRUE(in) << "tests/workspace/english_catalog_en.ts";
    std::stringstream content;
    content << in.rdbuf();
    const std::string xml = content.str();
    std::map<std::string, std::string> copy;
    std::size_t from = 0;
    for (std::string source, translation; NextElement(xml, "source", from, source);) {
        ASSERT_TRUE(NextElement(xml, "translation", from, translation)) << source;
        EXPECT_TRUE(copy.emplace(source, translation).second) << "twice in the .ts: " << source;
    }
    std::set<std::string> seen;
    for (std::size_t i = 0; i < kEnglishCatalogSize; ++i) {
        const CatalogEntry& entry = kEnglishCatalog[i];
        EXPECT_TRUE(seen.insert(entry.japanese).second)
            << "twice in the catalog: " << entry.japanese;
        const auto found = copy.find(entry.japanese);
        if (found == copy.end()) {
            ADD_FAILURE() << "not in english_catalog_en.ts; add:\n    <message>\n        <source>"
                          << entry.japanese << "</source>\n        <translation>" << entry.english
                          << "</translation>\n    </message>";
            continue;
        }
        EXPECT_EQ(entry.english, found->second) << entry.japanese;
        EXPECT_STREQ(EnglishOf(entry.japanese), found->second.c_str()) << entry.japanese;
    }
    for (const auto& [source, translation] : copy)
        EXPECT_TRUE(seen.count(source)) << "in english_catalog_en.ts only: " << source;
}

TEST(TranslationTest, ConversionsAreFound) {
    EXPECT_EQ(Conversions("ループ%d 更新%f %02d %u［ミリ秒］ 100%%"),
              (std::vector<std::string>{"%d", "%f", "%02d", "%u"}));
    EXPECT_TRUE(HasJapanese("ループ"));
    EXPECT_TRUE(HasJapanese("［"));
    EXPECT_FALSE(HasJapanese("zenith angle θ, azimuth φ — “quoted” 1 × 2"));
}

TEST(TranslationTest, LanguageChoice) {
    struct Case {
        const char* tevraLang;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, Language::Japanese},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", Language::English},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
        {nullptr, nullptr, nullptr, "C.UTF-8", Language::Japanese},
        {nullptr, nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", Language::English},
        {nullptr, "ja_JP.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", Language::Japanese},
        {nullptr, "", "", "en", Language::English},  // empty counts as unset
        {nullptr, "C", nullptr, "en_US.UTF-8", Language::Japanese},
        {"en", nullptr, nullptr, "ja_JP.UTF-8", Language::English},
        {"ja", "en_US.UTF-8", nullptr, nullptr, Language::Japanese},
        {"fr", nullptr, nullptr, "en_US.UTF-8", Language::English},  // unknown: the locale
        {"", nullptr, nullptr, nullptr, Language::Japanese},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseLanguage(c.tevraLang, c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.tevraLang ? c.tevraLang : "-") << ' ' << (c.lcAll ? c.lcAll : "-") << ' '
            << (c.lcMessages ? c.lcMessages : "-") << ' ' << (c.lang ? c.lang : "-");
}

TEST(TranslationTest, TrFollowsTheLanguage) {
    const char* source = "メモリが足りません";
    SetUiLanguage(Language::English);
    EXPECT_STREQ(Tr(source), "Not enough memory");
    EXPECT_STREQ(Tr("カタログにない文"), "カタログにない文");
    SetUiLanguage(Language::Japanese);
    EXPECT_EQ(Tr(source), source);
}

}  // namespace
}  // namespace tevra
