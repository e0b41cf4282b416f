// The art and fonts of the resource manifest: every sprite outside the level pictures is a
// well-formed SVG with a viewBox, and every font is a TrueType file that exists.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Resources.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

const fs::path kManifest = fs::path(LUMIKA_SOURCE_DATA_DIR) / "resources.json";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so the tests check that it exists first.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in one manifest section that lie inside the level pictures (`levelImages` true) or
// outside them (false). A section the manifest lacks makes at() throw.
std::vector<std::string> Names(const char* section, bool levelImages) {
    const auto manifest = nlohmann::json::parse(std::ifstream(kManifest));
    std::vector<std::string> names;
    for (const auto& [name, file] : manifest.at(section).items()) {
        // rfind from position 0 can match only at the start, so this is a prefix test; a name is
        // kept when its answer equals the flag.
        if (levelImages == (name.rfind("_LevelsImages/", 0) == 0)) {
            names.push_back(name);
        }
    }
    return names;
}

// Past a declaration, comment or CDATA section starting at `at`: the index after it, `at` when
// there is none, npos when it does not end.
size_t SkipMarkup(const std::string& text, size_t at) {
    static const std::pair<std::string, std::string> kinds[] = {
        {"<?", "?>"}, {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<!DOCTYPE", ">"}};
    for (const auto& [start, end] : kinds) {
        if (text.compare(at, start.size(), start) == 0) {
            // The search starts after the opener, so the dashes of "<!-->" do not also count as
            // its end. For "<!--a-->" at 0, the end is found at 5 and the result is 8.
            const size_t close = text.find(end, at + start.size());
            // npos is passed on as it is; adding the length would wrap it round to a small,
            // valid-looking index.
            return close == std::string::npos ? close : close + end.size();
        }
    }
    return at;
}

// Attributes stay in source order with their values as written; entities in them are not decoded.
struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
};

// A small well-formedness check: balanced, properly nested tags, quoted and unique attributes,
// known entities. Fills `elements` in document order; returns an empty string or the problem.
std::string CheckXml(const std::string& text, std::vector<Element>& elements) {
    // Names of the elements still open, innermost last; a closing tag must match the last one.
    std::vector<std::string> open;
    bool rootSeen = false;
    size_t i = 0;
    // The cast matters: isalnum is undefined for negative values, which bytes of UTF-8 text can be
    // where char is signed.
    auto isName = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '-' || c == '_' ||
               c == '.';
    };
    // `at` is the index of the '&'. For "&amp;" the ';' is 4 further on and `e` is "amp". A
    // numeric reference needs only '#' and something after it; its digits are not checked.
    auto entityOk = [&](size_t at) {
        const size_t end = text.find(';', at);
        if (end == std::string::npos || end - at > 10) {
            return false;
        }
        static const std::set<std::string> known{"amp", "lt", "gt", "quot", "apos"};
        const std::string e = text.substr(at + 1, end - at - 1);
        return known.contains(e) || (e.size() > 1 && e[0] == '#');
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            if (text[i] == '&' && !entityOk(i)) {
                return "bad entity at " + std::to_string(i);
            }
            // `open` is empty both before and after the root element, and only white space may
            // stand there.
            if (open.empty() && !std::isspace(static_cast<unsigned char>(text[i]))) {
                return "text outside the root element at " + std::to_string(i);
            }
            ++i;
            continue;
        }
        // Has to come before the tag branches: these sections start with '<' too and would be
        // reported as tags without a name.
        if (const size_t after = SkipMarkup(text, i); after != i) {
            if (after == std::string::npos) {
                return "an unterminated declaration, comment or CDATA section";
            }
            i = after;
            continue;
        }
        if (text.compare(i, 2, "</") == 0) {
            size_t j = i + 2;
            while (j < text.size() && isName(text[j]))
                ++j;
            const std::string name = text.substr(i + 2, j - i - 2);
            while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j])))
                ++j;
            // The order of the tests matters: back() needs a non-empty stack, and text[j] an index
            // in range. In "<a><b></a>" the last open name is "b", so "</a>" is refused.
            if (open.empty() || open.back() != name || j >= text.size() || text[j] != '>') {
                return "unexpected </" + name + ">";
            }
            open.pop_back();
            i = j + 1;
        } else {
            size_t j = i + 1;
            while (j < text.size() && isName(text[j]))
                ++j;
            Element element{text.substr(i + 1, j - i - 1), {}};
            if (element.name.empty()) {
                return "a tag without a name at " + std::to_string(i);
            }
            if (open.empty() && rootSeen) {
                return "a second root element <" + element.name + ">";
            }
            std::set<std::string> seen;
            // Each round skips white space, then either stops at the tag's end or reads one
            // attribute and leaves `j` just past its closing quote.
            for (;;) {
                while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j])))
                    ++j;
                if (j >= text.size()) {
                    return "unterminated <" + element.name + ">";
                }
                if (text[j] == '>' || text.compare(j, 2, "/>") == 0) {
                    break;
                }
                const size_t nameStart = j;
                while (j < text.size() && isName(text[j]))
                    ++j;
                const std::string attr = text.substr(nameStart, j - nameStart);
                // The '=' and the opening quote must follow the name directly, with no space
                // between.
                if (attr.empty() || j + 1 >= text.size() || text[j] != '=' ||
                    (text[j + 1] != '"' && text[j + 1] != '\'')) {
                    return "a malformed attribute in <" + element.name + ">";
                }
                // The value ends at the same quote character that opened it, so the other kind may
                // appear inside. For x="12" with x at 0, `j` is 1, the search starts at 3, `end`
                // is 5 and the value is the two characters between.
                const size_t end = text.find(text[j + 1], j + 2);
                if (end == std::string::npos || !seen.insert(attr).second) {
                    return "attribute " + attr + " of <" + element.name +
                           "> is unterminated or twice";
                }
                const std::string value = text.substr(j + 2, end - j - 2);
                if (value.find('<') != std::string::npos) {
                    return "'<' in attribute " + attr;
                }
                element.attributes.emplace_back(attr, value);
                j = end + 1;
            }
            rootSeen = true;
            // Only a tag ending in '>' waits for a closing tag; one ending in "/>" is complete and
            // is never pushed.
            if (text[j] == '>') {
                open.push_back(element.name);
                i = j + 1;
            } else {
                i = j + 2;
            }
            // Stored when its opening tag ends, so parents come before their children and the root
            // is the first entry. The move comes last because the name is still needed above.
            elements.push_back(std::move(element));
        }
    }
    if (!open.empty()) {
        return "<" + open.back() + "> is not closed";
    }
    return rootSeen ? "" : "no element";
}

// The pointer leads into `e`, so it is good only while that element lives unchanged; null means
// the attribute is missing.
const std::string* Attribute(const Element& e, const std::string& name) {
    for (const auto& [key, value] : e.attributes) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

TEST(SpritesTest, EverySpriteOutsideTheLevelPicturesIsAnSvgWithAViewBox) {
    const Resources resources = Resources::LoadManifest(kManifest);
    const auto names = Names("sprites", false);
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto file = resources.SpriteFile(name);
        ASSERT_TRUE(file.has_value());
        ASSERT_TRUE(fs::is_regular_file(*file)) << *file;
        EXPECT_EQ(file->extension(), ".svg");
        std::vector<Element> elements;
        const std::string problem = CheckXml(ReadAll(*file), elements);
        ASSERT_EQ(problem, "") << *file;
        // front() is valid here: CheckXml reports no problem only after it has stored at least one
        // element.
        ASSERT_EQ(elements.front().name, "svg");
        const std::string* viewBox = Attribute(elements.front(), "viewBox");
        ASSERT_NE(viewBox, nullptr);
        std::istringstream box(*viewBox);
        double x = 0, y = 0, w = 0, h = 0;
        // Reads four numbers separated by white space, as in "0 0 24 24"; a value with commas
        // would fail at the second number.
        ASSERT_TRUE(box >> x >> y >> w >> h) << *viewBox;
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
        for (const Element& e : elements) {
            EXPECT_NE(e.name, "script");
            EXPECT_NE(e.name, "image");
            for (const char* link : {"href", "xlink:href"}) {
                if (const std::string* target = Attribute(e, link)) {
                    // The link must begin with '#', that is, point to something within the same
                    // SVG.
                    EXPECT_EQ(target->rfind('#', 0), 0u) << "outside reference " << *target;
                }
            }
        }
    }
}

TEST(SpritesTest, EveryFontIsATrueTypeFileInTheProject) {
    const Resources resources = Resources::LoadManifest(kManifest);
    const auto names = Names("fonts", false);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto file = resources.FontFile(name);
        ASSERT_TRUE(file.has_value());
        ASSERT_TRUE(fs::is_regular_file(*file)) << *file;
        const std::string head = ReadAll(*file).substr(0, 4);
        // The length is given because the first byte is zero: without it the string would be built
        // as empty. A file shorter than four bytes matches none of the three.
        EXPECT_TRUE(head == std::string("\0\1\0\0", 4) || head == "true" || head == "OTTO")
            << *file << " is not a TrueType or OpenType font";
    }
}

}  // namespace
}  // namespace lumika
