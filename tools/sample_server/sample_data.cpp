/*
 * Fills a server with made-up documents built through libbson. One generator is handed to the
 * seeding functions in turn, so each value depends on the draws made before it: adding, removing
 * or reordering a draw changes the data that follows. Customer ids, products and post ids come
 * back as vectors and are passed on as reference targets, which is why orders are seeded after
 * customers and products, and comments after posts. Each document is initialized, filled, inserted
 * and destroyed within one loop pass.
 */
#include "sample_data.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zanfo::sample {
namespace {

// A small fixed-seed generator, so the sample data is the same on every start.
class Generator {
 public:
  // Steps a 64-bit linear congruential state, which wraps modulo 2^64, and returns its top 31
  // bits, since the low bits of such a generator repeat with short periods. Results run from 0 to
  // 2^31 - 1 and so fit a non-negative int.
  std::uint32_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  // Both ends are included: between(1, 5) takes next() % 5, which is 0 to 4, and adds 1. high must
  // not be below low; with high equal to low - 1 the modulo would divide by zero.
  int between(int low, int high) { return low + static_cast<int>(next() % (high - low + 1)); }
  // The draw is 1 to 100, so chance(15) holds for 1 to 15, chance(0) never and chance(100) always.
  bool chance(int percent) { return between(1, 100) <= percent; }
  // Returns a reference into the array, so the array must outlive its use. N must not be zero
  // because it is the divisor.
  template <typename T, std::size_t N>
  const T& pick(const std::array<T, N>& items) {
    return items[next() % N];
  }
  // Lays out the 12 bytes of an ObjectId: four of seconds, five of random data and three of
  // counter. The counter is shared by all collections and rises with each call, so ids made for
  // the same second still differ until its low 24 bits wrap.
  bson_oid_t objectId(std::int64_t epochSeconds) {
    std::array<std::uint8_t, 12> bytes{};
    const auto seconds = static_cast<std::uint32_t>(epochSeconds);
    // Most significant byte first, so that ids compared byte by byte sort by time: 1672531200 is
    // 0x63b0cd00 and is stored as 63 b0 cd 00.
    for (int index = 0; index < 4; ++index)
      bytes[index] = (seconds >> (24 - 8 * index)) & 0xff;
    const std::uint32_t counter = ++counter_;
    // One draw carries only 31 bits, while the loop below consumes 40, so two are joined. The
    // widening to 64 bits must come before the shift, as shifting a 32-bit value by 32 is
    // undefined.
    const std::uint64_t random = (std::uint64_t{next()} << 32) | next();
    for (int index = 0; index < 5; ++index)
      bytes[4 + index] = (random >> (8 * index)) & 0xff;
    for (int index = 0; index < 3; ++index)
      bytes[9 + index] = (counter >> (16 - 8 * index)) & 0xff;
    bson_oid_t oid;
    bson_oid_init_from_data(&oid, bytes.data());
    return oid;
  }

 private:
  std::uint64_t state_ = 0x5eed2026ULL;
  std::uint32_t counter_ = 0;
};

constexpr std::int64_t kStartMs = 1672531200000;  // 2023-01-01T00:00:00Z
constexpr std::int64_t kDayMs = 86400000;

// The BSON_APPEND_UTF8 macro evaluates its value twice; generated values must be taken once.
void appendText(bson_t* document, const char* key, const std::string& value) {
  // The -1 lets libbson measure the key. The value's length is passed in bytes, not characters,
  // which matters for the multi-byte UTF-8 names.
  bson_append_utf8(document, key, -1, value.c_str(), static_cast<int>(value.size()));
}

// The text must be a valid decimal number; callers pass the output of cents(). Decimal128 keeps
// the written scale, so "19.90" retains its trailing zero, which a double would lose.
void appendDecimal(bson_t* document, const char* key, const std::string& text) {
  bson_decimal128_t value;
  bson_decimal128_from_string(text.c_str(), &value);
  BSON_APPEND_DECIMAL128(document, key, &value);
}

// Works on integers only, so no binary rounding enters: 229565 gives "2295.65", and 1205 gives
// "12.05" because the one-digit fraction "5" is padded. The amount must not be negative, or the
// sign would also appear in the fraction.
std::string cents(int amount) {
  std::string fraction = std::to_string(amount % 100);
  if (fraction.size() == 1) fraction = "0" + fraction;
  return std::to_string(amount / 100) + "." + fraction;
}

// The child array borrows the parent's buffer, so nothing may be appended to the parent between
// begin and end. An empty vector yields an empty array, not a missing field.
void appendStrings(bson_t* document, const char* key, const std::vector<std::string>& items) {
  bson_t array;
  bson_append_array_begin(document, key, -1, &array);
  // BSON stores an array as a document whose keys are the decimal positions "0", "1" and so on, so
  // the keys must be made here in order.
  for (std::size_t index = 0; index < items.size(); ++index) {
    appendText(&array, std::to_string(index).c_str(), items[index]);
  }
  bson_append_array_end(document, &array);
}

// Shared by customers, post authors and comment authors. Changing the number of names changes the
// modulo in pick(), and with it which names are chosen.
const std::array<const char*, 16> kFirstNames = {
    "Ada",    "Björn", "Chiara", "Dmitri", "Élodie", "Farah", "Grzegorz", "Hiroshi",
    "Ingrid", "José",  "Kwame",  "Léa",    "Mateus", "Nuño",  "Oksana",   "Zoë"};
const std::array<const char*, 12> kLastNames = {
    "Lovelace", "Åberg",    "Rossi",   "Иванов", "Dubois", "Haddad", "Brzęczyszczykiewicz",
    "山田",     "Ødegaard", "Álvarez", "Mensah", "Müller"};
const std::array<const char*, 10> kCities = {"London", "Paris",   "Kraków", "東京",     "São Paulo",
                                             "Oslo",   "Nairobi", "Zürich", "Montréal", "Cairo"};
const std::array<const char*, 8> kTags = {"new",      "returning", "wholesale", "newsletter",
                                          "referral", "student",   "staff",     "überfan"};

// Returns the ids in insertion order, so that seedOrders() can point at customers that exist.
std::vector<bson_oid_t> seedCustomers(testsupport::WireServer& server, Generator& gen) {
  std::vector<bson_oid_t> ids;
  for (int index = 0; index < 60; ++index) {
    // Day offset plus second of the day, giving dates from 2023-01-01 to 2024-12-01. The time is a
    // whole number of seconds, so the id made from joinedMs / 1000 carries exactly the same moment
    // as joinedAt.
    const std::int64_t joinedMs =
        kStartMs + gen.between(0, 700) * kDayMs + gen.between(0, 86399) * 1000LL;
    const bson_oid_t id = gen.objectId(joinedMs / 1000);
    ids.push_back(id);
    const std::string first = gen.pick(kFirstNames);
    const std::string last = gen.pick(kLastNames);
    bson_t doc = BSON_INITIALIZER;
    BSON_APPEND_OID(&doc, "_id", &id);
    appendText(&doc, "name", (first + " " + last).c_str());
    appendText(&doc, "email", ("customer" + std::to_string(index + 1) + "@example.com").c_str());
    BSON_APPEND_DATE_TIME(&doc, "joinedAt", joinedMs);
    BSON_APPEND_BOOL(&doc, "vip", gen.chance(15));
    bson_t address;
    BSON_APPEND_DOCUMENT_BEGIN(&doc, "address", &address);
    appendText(&address, "street",
               (std::to_string(gen.between(1, 250)) + " Market Street").c_str());
    appendText(&address, "city", gen.pick(kCities));
    appendText(&address, "zip", std::to_string(gen.between(10000, 99999)).c_str());
    bson_append_document_end(&doc, &address);
    // Zero to three independent picks, so the array can be empty or hold the same tag twice.
    std::vector<std::string> tags;
    for (int tag = gen.between(0, 3); tag > 0; --tag)
      tags.emplace_back(gen.pick(kTags));
    appendStrings(&doc, "tags", tags);
    // Widened before multiplying, because the product can reach about 2.1 * 10^12 and would
    // overflow 32 bits. Most values therefore need a real 64-bit integer.
    BSON_APPEND_INT64(&doc, "loyaltyPoints",
                      static_cast<std::int64_t>(gen.next()) * 1000 + gen.between(0, 999));
    // The phone field is present either way, as null in about 30 percent of customers and as a
    // string in the rest.
    if (gen.chance(30)) {
      BSON_APPEND_NULL(&doc, "phone");
    } else {
      appendText(&doc, "phone", ("+44 20 7946 " + std::to_string(gen.between(1000, 9999))).c_str());
    }
    BSON_APPEND_DOUBLE(&doc, "creditLimit", gen.between(0, 500000) / 100.0);
    server.insert("sample_shop", "customers", &doc);
    bson_destroy(&doc);
  }
  return ids;
}

// What an order line needs to know about a product. The price stays in whole cents so that order
// totals add up exactly.
struct Product {
  std::string sku;
  int priceCents;
};

std::vector<Product> seedProducts(testsupport::WireServer& server, Generator& gen) {
  const std::array<const char*, 10> nouns = {"Kettle",   "Lamp",       "Chair",  "Desk",
                                             "Notebook", "Headphones", "Teapot", "Backpack",
                                             "Umbrella", "Clock"};
  const std::array<const char*, 8> adjectives = {"Classic",    "Nordic",  "Compact", "Deluxe",
                                                 "Ökologisch", "Vintage", "Smart",   "Travel"};
  const std::array<const char*, 6> categories = {"home",    "office", "kitchen",
                                                 "outdoor", "audio",  "gifts"};
  std::vector<Product> products;
  for (int index = 0; index < 40; ++index) {
    const std::string sku = "SKU-" + std::to_string(1000 + index);
    // The first product has a fixed price and makes no draw here. Its double price is 2295.649
    // while its listPrice is the decimal 2295.65; for the other products both come from the same
    // cents.
    const int priceCents = index == 0 ? 229565 : gen.between(199, 49999);
    products.push_back({sku, priceCents});
    // Ids are spaced one hour apart, so they rise with the SKU number.
    const bson_oid_t id = gen.objectId(kStartMs / 1000 + index * 3600);
    bson_t doc = BSON_INITIALIZER;
    BSON_APPEND_OID(&doc, "_id", &id);
    appendText(&doc, "sku", sku.c_str());
    appendText(&doc, "name", (std::string(gen.pick(adjectives)) + " " + gen.pick(nouns)).c_str());
    // A double that does not print back shorter than it is written, as prices often are.
    BSON_APPEND_DOUBLE(&doc, "price", index == 0 ? 2295.649 : priceCents / 100.0);
    appendDecimal(&doc, "listPrice", cents(priceCents));
    BSON_APPEND_INT32(&doc, "stock", gen.between(0, 500));
    // A braced list evaluates its elements from left to right, so the draw order is fixed. The two
    // picks are independent and can be equal.
    appendStrings(&doc, "categories", {gen.pick(categories), gen.pick(categories)});
    bson_t dimensions;
    BSON_APPEND_DOCUMENT_BEGIN(&doc, "dimensionsCm", &dimensions);
    BSON_APPEND_DOUBLE(&dimensions, "width", gen.between(5, 1500) / 10.0);
    BSON_APPEND_DOUBLE(&dimensions, "height", gen.between(5, 1500) / 10.0);
    BSON_APPEND_DOUBLE(&dimensions, "depth", gen.between(5, 1500) / 10.0);
    bson_append_document_end(&doc, &dimensions);
    BSON_APPEND_BOOL(&doc, "discontinued", gen.chance(10));
    bson_t ratings;
    BSON_APPEND_ARRAY_BEGIN(&doc, "ratings", &ratings);
    // The count is drawn once, in the loop's initializer; drawing it in the condition would change
    // the limit on each pass. Zero ratings leave an empty array.
    for (int rating = 0, count = gen.between(0, 5); rating < count; ++rating) {
      BSON_APPEND_INT32(&ratings, std::to_string(rating).c_str(), gen.between(1, 5));
    }
    bson_append_array_end(&doc, &ratings);
    // Null in about 20 percent of products and absent from the others, unlike phone, which is
    // always present. This gives queries both a null and a missing field to tell apart.
    if (gen.chance(20)) BSON_APPEND_NULL(&doc, "supplier");
    server.insert("sample_shop", "products", &doc);
    bson_destroy(&doc);
  }
  return products;
}

// Both vectors must be non-empty, since their sizes are used as divisors when picking a customer
// and a product.
void seedOrders(testsupport::WireServer& server, Generator& gen,
                const std::vector<bson_oid_t>& customers, const std::vector<Product>& products) {
  const std::array<const char*, 5> statuses = {"pending", "paid", "shipped", "delivered",
                                               "cancelled"};
  const std::array<const char*, 3> methods = {"standard", "express", "pickup"};
  for (int index = 0; index < 120; ++index) {
    const std::int64_t orderedMs =
        kStartMs + gen.between(30, 720) * kDayMs + gen.between(0, 86399) * 1000LL;
    const bson_oid_t id = gen.objectId(orderedMs / 1000);
    bson_t doc = BSON_INITIALIZER;
    BSON_APPEND_OID(&doc, "_id", &id);
    BSON_APPEND_INT32(&doc, "orderNumber", 50000 + index);
    BSON_APPEND_OID(&doc, "customerId", &customers[gen.next() % customers.size()]);
    BSON_APPEND_DATE_TIME(&doc, "orderedAt", orderedMs);
    appendText(&doc, "status", gen.pick(statuses));
    bson_t items;
    BSON_APPEND_ARRAY_BEGIN(&doc, "items", &items);
    // Summed in cents: two items at 1999 and one at 500 make 4498, written as "44.98". The largest
    // possible total, four lines of five at 229565, is 4591300 and fits an int easily.
    int totalCents = 0;
    for (int line = 0, count = gen.between(1, 4); line < count; ++line) {
      const Product& product = products[gen.next() % products.size()];
      const int quantity = gen.between(1, 5);
      totalCents += quantity * product.priceCents;
      bson_t item;
      // Three builders are open at this point: doc, items and item. Each must be closed before its
      // parent is appended to again, so item ends inside the loop and items ends before total is
      // written.
      bson_append_document_begin(&items, std::to_string(line).c_str(), -1, &item);
      appendText(&item, "sku", product.sku.c_str());
      BSON_APPEND_INT32(&item, "quantity", quantity);
      appendDecimal(&item, "unitPrice", cents(product.priceCents));
      bson_append_document_end(&items, &item);
    }
    bson_append_array_end(&doc, &items);
    appendDecimal(&doc, "total", cents(totalCents));
    bson_t shipping;
    BSON_APPEND_DOCUMENT_BEGIN(&doc, "shipping", &shipping);
    appendText(&shipping, "method", gen.pick(methods));
    appendText(&shipping, "city", gen.pick(kCities));
    BSON_APPEND_DOUBLE(&shipping, "weightKg", gen.between(1, 40000) / 1000.0);
    bson_append_document_end(&doc, &shipping);
    if (gen.chance(25)) {
      appendText(&doc, "notes",
                 gen.chance(50) ? "Bitte beim Nachbarn abgeben." : "Leave at the door — thanks!");
    } else {
      BSON_APPEND_NULL(&doc, "notes");
    }
    BSON_APPEND_BOOL(&doc, "giftWrap", gen.chance(12));
    server.insert("sample_shop", "orders", &doc);
    bson_destroy(&doc);
  }
}

// Returns the ids of all posts, drafts included, for seedComments() to refer to.
std::vector<bson_oid_t> seedPosts(testsupport::WireServer& server, Generator& gen) {
  const std::array<const char*, 10> titles = {"Indexing strategies that pay off",
                                              "Schema design for time series",
                                              "Why we moved to UTF-8 everywhere",
                                              "Über die Kunst des Cachings",
                                              "Les transactions expliquées",
                                              "Backups you can actually restore",
                                              "Decimal128 and money",
                                              "データモデリング入門",
                                              "Query plans, read slowly",
                                              "Ten years of on-call"};
  const std::array<const char*, 6> tags = {"mongodb", "performance", "design",
                                           "ops",     "i18n",        "story"};
  std::vector<bson_oid_t> ids;
  for (int index = 0; index < 30; ++index) {
    // Posts lie 11 days apart with a random time of day, so dates and ids rise with the index,
    // from 2023-01-01 to 2023-11-16.
    const std::int64_t publishedMs =
        kStartMs + index * 11 * kDayMs + gen.between(0, 86399) * 1000LL;
    const bson_oid_t id = gen.objectId(publishedMs / 1000);
    ids.push_back(id);
    // The ten titles are used three times over. Index 3 takes the plain title, 13 the same title
    // with " (part 2)" and 23 with " (part 3)".
    const std::string title =
        std::string(titles[index % titles.size()]) +
        (index >= static_cast<int>(titles.size()) ? " (part " + std::to_string(index / 10 + 1) + ")"
                                                  : "");
    bson_t doc = BSON_INITIALIZER;
    BSON_APPEND_OID(&doc, "_id", &id);
    appendText(&doc, "title", title.c_str());
    appendText(&doc, "slug", ("post-" + std::to_string(index + 1)).c_str());
    appendText(&doc, "author",
               (std::string(gen.pick(kFirstNames)) + " " + gen.pick(kLastNames)).c_str());
    appendText(
        &doc, "body",
        ("First paragraph of \"" + title + "\".\n\nSecond paragraph: naïve café résumé, 😀.\n")
            .c_str());
    // Kept in a variable because two fields depend on the same draw: a draft has a null
    // publishedAt. Its id still carries the generated time.
    const bool draft = gen.chance(15);
    BSON_APPEND_BOOL(&doc, "draft", draft);
    if (draft) {
      BSON_APPEND_NULL(&doc, "publishedAt");
    } else {
      BSON_APPEND_DATE_TIME(&doc, "publishedAt", publishedMs);
    }
    appendStrings(&doc, "tags", {gen.pick(tags), gen.pick(tags)});
    BSON_APPEND_INT64(&doc, "views", static_cast<std::int64_t>(gen.next() % 5000000));
    bson_t meta;
    BSON_APPEND_DOCUMENT_BEGIN(&doc, "meta", &meta);
    const int words = gen.between(300, 4000);
    BSON_APPEND_INT32(&meta, "wordCount", words);
    // The floating-point divisor avoids integer division: 476 words give 2.0 and 300 give about
    // 1.26.
    BSON_APPEND_DOUBLE(&meta, "readingMinutes", words / 238.0);
    // The remainders are the positions of the German, French and Japanese entries in titles.
    // Reordering that array, or changing its length from ten, would put the wrong language on
    // posts.
    appendText(&meta, "language",
               index % 10 == 3   ? "de"
               : index % 10 == 4 ? "fr"
               : index % 10 == 7 ? "ja"
                                 : "en");
    bson_append_document_end(&doc, &meta);
    server.insert("sample_blog", "posts", &doc);
    bson_destroy(&doc);
  }
  return ids;
}

// The posts vector must not be empty, as its size is the divisor when a post is picked.
void seedComments(testsupport::WireServer& server, Generator& gen,
                  const std::vector<bson_oid_t>& posts) {
  const std::array<const char*, 8> texts = {"Great write-up, thanks!",
                                            "I disagree with the second point.",
                                            "Très utile 👍",
                                            "Could you share the benchmark code?",
                                            "Danke für den Artikel.",
                                            "This saved my week.",
                                            "素晴らしい記事です",
                                            "Typo in the third paragraph."};
  std::vector<bson_oid_t> ids;
  for (int index = 0; index < 80; ++index) {
    const std::int64_t createdMs =
        kStartMs + gen.between(1, 360) * kDayMs + gen.between(0, 86399) * 1000LL;
    const bson_oid_t id = gen.objectId(createdMs / 1000);
    bson_t doc = BSON_INITIALIZER;
    BSON_APPEND_OID(&doc, "_id", &id);
    BSON_APPEND_OID(&doc, "postId", &posts[gen.next() % posts.size()]);
    appendText(&doc, "author", gen.pick(kFirstNames));
    appendText(&doc, "text", gen.pick(texts));
    BSON_APPEND_DATE_TIME(&doc, "createdAt", createdMs);
    BSON_APPEND_INT32(&doc, "likes", gen.between(0, 120));
    BSON_APPEND_BOOL(&doc, "flagged", gen.chance(5));
    // The emptiness test comes first, so the first comment makes no chance draw and never takes a
    // modulo by zero. About 30 percent of the later ones reply to a comment.
    if (!ids.empty() && gen.chance(30)) {
      BSON_APPEND_OID(&doc, "replyTo", &ids[gen.next() % ids.size()]);
    } else {
      BSON_APPEND_NULL(&doc, "replyTo");
    }
    // Added only after replyTo is chosen, so a comment cannot reply to itself and each reply
    // refers to one inserted earlier.
    ids.push_back(id);
    server.insert("sample_blog", "comments", &doc);
    bson_destroy(&doc);
  }
}

void seedEvents(testsupport::WireServer& server, Generator& gen) {
  const std::array<const char*, 6> types = {"page_view", "click",  "signup",
                                            "purchase",  "search", "logout"};
  const std::array<const char*, 6> pages = {"/",         "/products", "/cart",
                                            "/checkout", "/blog",     "/suche?q=lampe"};
  for (int index = 0; index < 150; ++index) {
    // Each event has its own ten-minute slot, starting on 2024-01-01, and an offset of at most 599
    // seconds. Slots cannot overlap, so times strictly increase; the 150 events span 25 hours.
    const std::int64_t atMs =
        kStartMs + 365 * kDayMs + index * 600000LL + gen.between(0, 599) * 1000LL;
    const bson_oid_t id = gen.objectId(atMs / 1000);
    bson_t doc = BSON_INITIALIZER;
    BSON_APPEND_OID(&doc, "_id", &id);
    appendText(&doc, "type", gen.pick(types));
    BSON_APPEND_INT32(&doc, "userId", gen.between(1, 60));
    BSON_APPEND_DATE_TIME(&doc, "at", atMs);
    BSON_APPEND_DOUBLE(&doc, "durationMs", gen.between(1, 900000) / 100.0);
    // Starts above the 32-bit range, so the value must be stored as an int64. It rises by one per
    // event.
    BSON_APPEND_INT64(&doc, "sequence", 9000000000LL + index);
    std::array<std::uint8_t, 16> session{};
    for (std::uint8_t& byte : session)
      byte = static_cast<std::uint8_t>(gen.next() & 0xff);
    // Sets the version 4 and variant bits that mark a random UUID, leaving the other bits as
    // drawn: 0xff becomes 0x4f here and 0xbf in byte 8.
    session[6] = static_cast<std::uint8_t>((session[6] & 0x0f) | 0x40);
    session[8] = static_cast<std::uint8_t>((session[8] & 0x3f) | 0x80);
    BSON_APPEND_BINARY(&doc, "sessionId", BSON_SUBTYPE_UUID, session.data(), session.size());
    bson_t props;
    BSON_APPEND_DOCUMENT_BEGIN(&doc, "props", &props);
    appendText(&props, "page", gen.pick(pages));
    if (gen.chance(50)) {
      BSON_APPEND_NULL(&props, "referrer");
    } else {
      appendText(&props, "referrer", "https://search.example.org/");
    }
    // Nested inside props, so it has to be closed before mobile is appended there. Width and
    // height are separate draws, so 1920 can be paired with 844.
    bson_t screen;
    BSON_APPEND_DOCUMENT_BEGIN(&props, "screen", &screen);
    BSON_APPEND_INT32(&screen, "w", gen.chance(50) ? 1920 : 390);
    BSON_APPEND_INT32(&screen, "h", gen.chance(50) ? 1080 : 844);
    bson_append_document_end(&props, &screen);
    BSON_APPEND_BOOL(&props, "mobile", gen.chance(40));
    bson_append_document_end(&doc, &props);
    // Absent, not null, from about 80 percent of events. The draw does not look at the event type.
    if (gen.chance(20)) appendDecimal(&doc, "revenue", cents(gen.between(100, 99999)));
    server.insert("analytics", "events", &doc);
    bson_destroy(&doc);
  }
  // Created explicitly because no document is inserted into it.
  server.createCollection("analytics", "archive");
}

}  // namespace

// The order of these calls is part of the data: swapping two of them shifts the shared generator
// and its id counter, and so changes the documents of both.
std::size_t seedSampleData(testsupport::WireServer& server) {
  Generator gen;
  const std::vector<bson_oid_t> customers = seedCustomers(server, gen);
  const std::vector<Product> products = seedProducts(server, gen);
  seedOrders(server, gen, customers, products);
  const std::vector<bson_oid_t> posts = seedPosts(server, gen);
  seedComments(server, gen, posts);
  seedEvents(server, gen);
  std::size_t total = 0;
  // The first entry names std::pair so that the element type can be deduced; the rest can then be
  // plain braces. A newly seeded collection must be added here to be counted. The loops above
  // insert 60 + 120 + 40 + 30 + 80 + 150 = 480 documents, and the empty archive would add nothing.
  for (const auto& [db, coll] : {std::pair{"sample_shop", "customers"},
                                 {"sample_shop", "orders"},
                                 {"sample_shop", "products"},
                                 {"sample_blog", "posts"},
                                 {"sample_blog", "comments"},
                                 {"analytics", "events"}}) {
    total += server.count(db, coll);
  }
  return total;
}

}  // namespace zanfo::sample
