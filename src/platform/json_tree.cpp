#include "platform/json_tree.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "base/utf8.h"
#include "platform/double_range.h"
#include "platform/json_reading.h"
#include "platform/json_scan.h"
#include "platform/quoted_text.h"

namespace zanfo::platform {
namespace {

using Sax = nlohmann::json_sax<nlohmann::json>;

bool isPunctuation(char c) {
  return c == '{' || c == '}' || c == '[' || c == ']' || c == ':' || c == ',';
}

// The tokens of a text as a JSON reader would cut them, whether or not they make JSON: a string
// runs to the double quote that no backslash escapes (or to the end), a punctuation mark stands
// alone, and anything else runs to the next blank, mark or quote.
class Tokens {
 public:
  explicit Tokens(std::string_view text) : text_(text) {}

  // The next token's first byte and one past its last, or false at the end of the text.
  bool next(std::size_t& begin, std::size_t& end) {
    at_ = skipJsonBlanks(text_, at_);
    if (at_ >= text_.size()) return false;
    begin = at_;
    const char first = text_[at_++];
    if (first == '"') {
      at_ = std::min(jsonStringEnd(text_, begin) + 1, text_.size());
    } else if (!isPunctuation(first)) {
      while (at_ < text_.size() && !isJsonBlank(text_[at_]) && !isPunctuation(text_[at_]) &&
             text_[at_] != '"') {
        ++at_;
      }
    }
    end = at_;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The numbers of a text, as typed, in the order a reader meets them; the reader hands integers
// over as values only, which would lose "-0" and how a number was written. The reader refuses a
// number beyond a double's range, which JSON allows and a Decimal128 may hold (1E+6000): the
// text it reads has such numbers written as 0, blanks keeping every other byte in its place.
struct Numbers {
  std::vector<std::string_view> typed;
  std::string readable;  // empty when the text itself is readable
};

Numbers numbersOf(std::string_view text) {
  Numbers numbers;
  Tokens tokens(text);
  std::size_t begin = 0;
  std::size_t end = 0;
  while (tokens.next(begin, end)) {
    const char first = text[begin];
    if (first != '-' && (first < '0' || first > '9')) continue;
    const std::string_view number = text.substr(begin, end - begin);
    numbers.typed.push_back(number);
    // Only a JSON number is stood in for: anything else ("-inf", "1.e400", "1e400x") goes to the
    // reader as it is, to be refused.
    if (!isBeyondDouble(number)) continue;
    if (numbers.readable.empty()) numbers.readable = std::string(text);
    numbers.readable.replace(begin, end - begin, end - begin, ' ');
    numbers.readable[begin] = '0';
  }
  return numbers;
}

// The token that holds the byte at `last`, the last one the reader took. A reader that stops
// inside a word or a number has taken the byte after it as well ("tru}"), which then begins a
// token of its own.
std::pair<std::size_t, std::size_t> tokenHolding(std::string_view text, std::size_t last,
                                                 bool insideToken) {
  Tokens tokens(text);
  std::size_t begin = 0;
  std::size_t end = 0;
  std::pair<std::size_t, std::size_t> previous{text.size(), text.size()};
  while (tokens.next(begin, end)) {
    if (last < end) {
      const bool continuesWord = insideToken && begin == last && previous.second == begin &&
                                 !isPunctuation(text[previous.first]) &&
                                 text[previous.first] != '"';
      return continuesWord ? previous : std::pair{begin, end};
    }
    previous = {begin, end};
  }
  return previous;
}

// The line and column of a byte, counted as a person reads them.
JsonSyntaxError placeOf(std::string_view text, std::size_t at) {
  JsonSyntaxError place;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < at && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++place.line;
      lineStart = i + 1;
    }
  }
  for (std::size_t i = lineStart; i < at && i < text.size(); ++i) {
    if (!isUtf8Continuation(text[i])) ++place.column;
  }
  return place;
}

// A token as a reason quotes it: a long one cut short.
std::string shortened(std::string_view token) {
  constexpr std::size_t kShown = 24;
  return token.size() > kShown ? std::string(token.substr(0, kShown)) + "…" : std::string(token);
}

// What stands at the place where the reader stopped, as a reason names it.
std::string found(std::string_view token) {
  if (token.empty()) return "the end of the text";
  const std::string shown = shortened(token);
  const char first = token.front();
  if (first == '"') return "the string " + shown;
  if (first == '-' || (first >= '0' && first <= '9')) return "the number " + shown;
  if (token == "true" || token == "false" || token == "null") return shown;
  return inQuotes(shown);
}

// What the reader expected in a context, in words.
std::string expectation(std::string_view context, std::string_view expected) {
  if (context == "object key") return "expected a member name in double quotes";
  if (context == "object separator") return "expected \":\" after the member name";
  if (context == "object") return "expected \",\" or \"}\" after a member";
  if (context == "array") return "expected \",\" or \"]\" after an element";
  if (expected == "end of input") return "expected the end of the text after the value";
  return "expected a value";
}

// The reader's own account of a problem inside a token, in words.
std::string tokenProblem(std::string_view detail, std::string_view context,
                         std::string_view token) {
  constexpr std::string_view kInvalidString = "invalid string: ";
  constexpr std::string_view kControl = "control character ";
  constexpr std::string_view kInvalidNumber = "invalid number; ";
  if (detail.starts_with("invalid literal")) {
    // A comment is most often text taken for JSON from a configuration file or a script.
    const bool comment = token.starts_with("/*") || token.starts_with("//");
    constexpr std::string_view kNoComments = ": JSON has no comments";
    // Where a member's name belongs, anything unquoted is a name without its quotes.
    if (context == "object key") {
      return expectation(context, {}) + ", found " + found(token) +
             std::string(comment ? kNoComments : "");
    }
    if (comment) return inQuotes(token.substr(0, 2)) + " is not a value" + std::string(kNoComments);
    return inQuotes(token) +
           " is not a value: text goes in double quotes, and the only words are true, false and "
           "null";
  }
  if (detail.starts_with(kInvalidNumber)) {
    detail.remove_prefix(kInvalidNumber.size());
    return "the number " + inQuotes(token) + " is cut short: " + std::string(detail);
  }
  if (!detail.starts_with(kInvalidString)) return std::string(detail);
  detail.remove_prefix(kInvalidString.size());
  if (detail.starts_with("missing closing quote")) return "a string has no closing double quote";
  if (detail.starts_with("ill-formed UTF-8")) return "a string holds bytes that are not UTF-8";
  if (detail.starts_with("forbidden character after backslash")) {
    return R"(a backslash in a string starts an escape, one of \" \\ \/ \b \f \n \r \t \u)";
  }
  if (detail.starts_with("'\\u'")) return R"(a \u escape takes four hexadecimal digits)";
  if (detail.starts_with("surrogate")) {
    return R"(a \u escape of a surrogate comes in a pair: \uD800 to \uDBFF, then \uDC00 to \uDFFF)";
  }
  if (detail.starts_with(kControl)) {
    detail.remove_prefix(kControl.size());
    // A line break in a string is most often a closing quote left out.
    if (detail.starts_with("U+000A") || detail.starts_with("U+000D")) {
      return R"(the string that starts here is not closed on its line (a line break in a string )"
             R"(is written \n))";
    }
    // "U+000A (LF) must be escaped to \u000A or \n"
    constexpr std::string_view kMust = " must be escaped to ";
    const std::size_t must = detail.find(kMust);
    if (must != std::string_view::npos) {
      return "a string holds the control character " + std::string(detail.substr(0, must)) +
             ", which is written " + std::string(detail.substr(must + kMust.size()));
    }
  }
  return "a string is written wrong: " + std::string(detail);
}

// The parts of the reader's message: "syntax error while parsing <context> - <detail>[; expected
// <expected>]", where a problem inside a token reads "<problem>; last read: '<token>'".
struct ReaderMessage {
  std::string_view context;
  std::string_view detail;
  std::string_view expected;
  bool insideToken = false;
};

ReaderMessage partsOf(std::string_view message) {
  ReaderMessage parts;
  constexpr std::string_view kSyntax = "syntax error ";
  const std::size_t syntax = message.find(kSyntax);
  if (syntax == std::string_view::npos) {
    parts.detail = message;
    return parts;
  }
  std::string_view rest = message.substr(syntax + kSyntax.size());
  constexpr std::string_view kWhile = "while parsing ";
  if (rest.starts_with(kWhile)) {
    rest.remove_prefix(kWhile.size());
    const std::size_t dash = rest.find(" - ");
    parts.context = rest.substr(0, dash);
    rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 3);
  } else if (rest.starts_with("- ")) {
    rest.remove_prefix(2);
  }
  constexpr std::string_view kLastRead = "; last read: '";
  if (const std::size_t last = rest.find(kLastRead); last != std::string_view::npos) {
    parts.insideToken = true;
    parts.detail = rest.substr(0, last);
    return parts;
  }
  constexpr std::string_view kExpected = "; expected ";
  if (const std::size_t at = rest.find(kExpected); at != std::string_view::npos) {
    parts.expected = rest.substr(at + kExpected.size());
    rest = rest.substr(0, at);
  }
  parts.detail = rest;
  return parts;
}

// Why a text that ends where a value belongs does not read: it holds none, or the value is
// missing after the mark that asks for one (a member's name and its ":", a "," or a "[").
std::string missingValue(std::string_view text) {
  Tokens tokens(text);
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string_view last;
  std::string_view beforeLast;
  while (tokens.next(begin, end)) {
    beforeLast = last;
    last = text.substr(begin, end - begin);
  }
  if (last.empty()) return "the text holds no value";
  if (last == ":" && beforeLast.starts_with('"')) {
    return "a value is missing after " + shortened(beforeLast) + ":";
  }
  return "a value is missing after " + inQuotes(shortened(last));
}

// The reader's message ("[json.exception.parse_error.101] parse error at line 1, column 6:
// syntax error while parsing value - unexpected ','; expected '[', '{', or a literal"), said in
// words about the token it stopped in.
std::string reasonOf(const ReaderMessage& parts, std::string_view message, std::string_view text,
                     std::string_view token) {
  // "number overflow parsing '1e400'": the number the reader read, which the token may go on
  // past ("1e400x").
  constexpr std::string_view kOverflow = "number overflow parsing '";
  if (const std::size_t at = message.find(kOverflow); at != std::string_view::npos) {
    const std::string_view number = message.substr(at + kOverflow.size());
    return beyondDoubleReason(number.substr(0, number.find('\'')));
  }
  if (parts.insideToken) return tokenProblem(parts.detail, parts.context, token);
  if (!parts.detail.starts_with("unexpected ")) return readerMessage(message);
  if (token.empty() && parts.context == "value" && parts.expected != "end of input") {
    return missingValue(text);
  }
  return expectation(parts.context, parts.expected) + ", found " + found(token);
}

// Builds the tree as the reader reports values, with the numbers' texts as typed.
class TreeBuilder final : public Sax {
 public:
  TreeBuilder(std::string_view text, std::vector<std::string_view> numbers)
      : text_(text), numbers_(std::move(numbers)) {}

  bool null() override { return scalar(JsonNode::Kind::kNull, {}); }
  bool boolean(bool value) override {
    return scalar(value ? JsonNode::Kind::kTrue : JsonNode::Kind::kFalse, {});
  }
  bool number_integer(number_integer_t) override { return number(); }
  bool number_unsigned(number_unsigned_t) override { return number(); }
  bool number_float(number_float_t, const string_t&) override { return number(); }
  bool string(string_t& value) override {
    return scalar(JsonNode::Kind::kString, std::move(value));
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return open(JsonNode::Kind::kObject); }
  bool key(string_t& name) override {
    name_ = std::move(name);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(JsonNode::Kind::kArray); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& failure) override {
    const std::string_view message = failure.what();
    const ReaderMessage parts = partsOf(message);
    // Where the text ends, the token is the end; else the token of the last byte read.
    std::pair<std::size_t, std::size_t> token{text_.size(), text_.size()};
    if (!parts.detail.starts_with("unexpected end of input") && position > 0) {
      token = tokenHolding(text_, std::min(position, text_.size()) - 1, parts.insideToken);
    }
    error_ = placeOf(text_, token.first);
    error_.what =
        reasonOf(parts, message, text_, text_.substr(token.first, token.second - token.first));
    return false;
  }

  JsonTreeReading take(bool read) {
    if (read && root_) return {std::move(root_), {}};
    return {std::nullopt, std::move(error_)};
  }

 private:
  struct Open {
    JsonNode node;
    std::string name;  // its name in the object around it
  };

  bool number() {
    // Every number the reader reports is one of the number tokens, in order.
    if (next_ >= numbers_.size()) return false;
    return scalar(JsonNode::Kind::kNumber, std::string(numbers_[next_++]));
  }

  bool scalar(JsonNode::Kind kind, std::string text) {
    JsonNode node;
    node.kind = kind;
    node.text = std::move(text);
    add(std::move(node), std::move(name_));
    return true;
  }

  bool open(JsonNode::Kind kind) {
    Open container;
    container.node.kind = kind;
    container.name = std::move(name_);
    open_.push_back(std::move(container));
    return true;
  }

  bool close() {
    Open closed = std::move(open_.back());
    open_.pop_back();
    add(std::move(closed.node), std::move(closed.name));
    return true;
  }

  void add(JsonNode node, std::string name) {
    if (open_.empty()) {
      root_ = std::move(node);
    } else if (JsonNode& parent = open_.back().node; parent.isArray()) {
      parent.elements.push_back(std::move(node));
    } else {
      parent.members.push_back({std::move(name), std::move(node)});
    }
  }

  std::string_view text_;
  std::vector<std::string_view> numbers_;
  std::size_t next_ = 0;
  std::vector<Open> open_;
  std::string name_;
  std::optional<JsonNode> root_;
  JsonSyntaxError error_;
};

}  // namespace

bool JsonNode::isWholeNumberText() const {
  return kind == Kind::kNumber && text.find_first_of(".eE") == std::string::npos;
}

const JsonNode* JsonNode::find(std::string_view name) const {
  const auto member = std::find_if(members.begin(), members.end(),
                                   [name](const JsonMember& m) { return m.name == name; });
  return member != members.end() ? &member->value : nullptr;
}

std::string JsonSyntaxError::describe() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

JsonTreeReading readJsonTree(std::string_view text) {
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    JsonSyntaxError error = placeOf(text, nul);
    error.what = "the text holds a NUL character";
    return {std::nullopt, std::move(error)};
  }
  if (nestsTooDeep(text)) {
    return {std::nullopt,
            {1, 1,
             "the text nests arrays and objects deeper than " + std::to_string(kMaxJsonNesting) +
                 " levels"}};
  }
  Numbers numbers = numbersOf(text);
  const std::string_view readable =
      numbers.readable.empty() ? text : std::string_view(numbers.readable);
  TreeBuilder builder(text, std::move(numbers.typed));
  const bool read = nlohmann::json::sax_parse(readable.begin(), readable.end(), &builder);
  return builder.take(read);
}

}  // namespace zanfo::platform
