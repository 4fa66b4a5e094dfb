// The program's language and its English catalog.
#include "basics/translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/files.h"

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

// A source with its comments and character literals blanked out (line breaks kept), so that
// only code and string literals remain.
std::string CodeOnly(const std::string& source) {
    std::string code = source;
    for (std::size_t i = 0; i < code.size();) {
        const char c = code[i];
        const char next = i + 1 < code.size() ? code[i + 1] : '\0';
        std::size_t end = i + 1;
        bool blank = true;
        if (c == '/' && next == '/') {
            end = code.find('\n', i);
        } else if (c == '/' && next == '*') {
            end = code.find("*/", i + 2);
            if (end != std::string::npos) end += 2;
        } else if (c == '"' || c == '\'') {
            for (end = i + 1; end < code.size() && code[end] != c; ++end)
                if (code[end] == '\\') ++end;
            ++end;
            blank = c == '\'';
        } else {
            blank = false;
        }
        if (end == std::string::npos || end > code.size()) end = code.size();
        if (blank)
            for (std::size_t k = i; k < end; ++k)
                if (code[k] != '\n') code[k] = ' ';
        i = end;
    }
    return code;
}

struct SourceFile {
    std::string name;
    std::string code;  // CodeOnly
};

std::vector<SourceFile> Sources() {
    std::vector<SourceFile> files;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(TEVRA_SOURCE_DIR) + "/src")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        if (entry.path().filename() == "english_catalog.cpp") continue;
        files.push_back(
            {entry.path().filename().string(), CodeOnly(testing::ReadFile(entry.path()))});
    }
    return files;
}

const std::regex& LiteralPattern() {
    static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    return literal;
}

// The text of a run of adjacent literals.
std::string Joined(const std::string& literals) {
    std::string text;
    for (std::sregex_iterator l(literals.begin(), literals.end(), LiteralPattern()), end; l != end;
         ++l)
        text += Unescape((*l)[1]);
    return text;
}

// The calls that take a text for the catalog (Tr, TEVRA_TEXT, a Message) and, in the window,
// for Qt's translations; group 1 is the literals of the text.
const std::regex& MarkingCall(bool catalogOnly) {
    static const std::regex catalog(
        R"re(\b(?:Tr|TEVRA_TEXT|Message)\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re");
    static const std::regex any(
        R"re(\b(?:Tr|TEVRA_TEXT|Message|tr|QT_TR_NOOP|translate|QT_TRANSLATE_NOOP)\(\s*(?:"[^"]*"\s*,\s*)?((?:"(?:[^"\\]|\\.)*"\s*)+)[,)])re");
    return catalogOnly ? catalog : any;
}

// Every literal passed to Tr or TEVRA_TEXT in the sources, adjacent literals joined.
std::vector<Marked> MarkedTexts() {
    std::vector<Marked> marked;
    for (const SourceFile& file : Sources())
        for (std::sregex_iterator m(file.code.begin(), file.code.end(), MarkingCall(true)), end;
             m != end; ++m)
            marked.push_back({Joined((*m)[1]), file.name});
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

// A Japanese text that reaches the user without the catalog stays Japanese in English: every
// one must be marked where it stands (Tr, TEVRA_TEXT) or, in the window, be Qt's to translate.
TEST(TranslationTest, EveryJapaneseTextIsMarkedForTranslation) {
    for (const SourceFile& file : Sources()) {
        std::vector<std::pair<std::size_t, std::size_t>> marked;
        for (std::sregex_iterator m(file.code.begin(), file.code.end(), MarkingCall(false)), end;
             m != end; ++m)
            marked.emplace_back(m->position(1), m->position(1) + m->length(1));
        for (std::sregex_iterator l(file.code.begin(), file.code.end(), LiteralPattern()), end;
             l != end; ++l) {
            if (!HasJapanese(Unescape((*l)[1]))) continue;
            const std::size_t at = static_cast<std::size_t>(l->position());
            const bool inside = std::any_of(marked.begin(), marked.end(), [&](const auto& span) {
                return span.first <= at && at < span.second;
            });
            EXPECT_TRUE(inside) << file.name << ':'
                                << std::count(file.code.begin(), file.code.begin() + at, '\n') + 1
                                << ": \"" << (*l)[1] << "\" is not marked for translation";
        }
    }
}

TEST(TranslationTest, CodeOnlyKeepsLiteralsAndDropsComments) {
    EXPECT_EQ(CodeOnly("a(\"//x\"); // Tr(\"y\")\nb('\"');/* \"z\" */c"),
              std::string("a(\"//x\");           \nb(   );         c"));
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
    const std::string xml =
        testing::ReadFile(std::string(TEVRA_SOURCE_DIR) + "/tests/basics/english_catalog_en.ts");
    ASSERT_FALSE(xml.empty()) << "tests/basics/english_catalog_en.ts";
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
    constexpr Message source = TEVRA_TEXT("メモリが足りません");
    SetUiLanguage(Language::English);
    EXPECT_STREQ(Tr(source), "Not enough memory");
    EXPECT_STREQ(Tr("カタログにない文"), "カタログにない文");
    SetUiLanguage(Language::Japanese);
    EXPECT_EQ(Tr(source), source.Source());
}

}  // namespace
}  // namespace tevra
