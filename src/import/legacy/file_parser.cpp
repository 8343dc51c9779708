/*
 * Runs through the records of a stream and acts on each by its opcode. Objects are converted as
 * soon as they are read, texts go to the document or to a layer, and settings go to the import
 * target or into the parser's own tables and scale. A setting therefore affects only objects that
 * come after it. Handlers answer whether they consumed the record, and ParseRecords skips the body
 * of any that was not. Failure is kept apart from that, in ok_ and in a symbol allowance that
 * grows with the objects read.
 */
#include "import/legacy/file_parser.h"

#include <algorithm>
#include <vector>

#include "docfile/drawing_doc.h"
#include "import/legacy/converter.h"
#include "import/legacy/object_reader.h"
#include "import/legacy/stored_fields.h"

namespace tvn {
namespace {

// The document's properties that take the file's texts.
constexpr uint16_t kDocumentTextProperty = 112;
constexpr uint16_t kFirstNamedTextProperty = 750;
// Exclusive, so ids 750 to 999 hold 250 named texts; ReadText declines further ones.
constexpr uint16_t kNamedTextPropertyEnd = 1000;

// The page list's properties that keep the application's own settings: the first of each series.
constexpr uint16_t kOneValueProperty = 201;
// The series lie back to back, and the lengths in SettingLength keep them apart: 4 bytes fill 202
// and 203, the 6 bytes after the flag of Units fill 204 to 206, and 8 bytes fill 207 to 210. A
// longer record would run into the next series.
constexpr uint16_t kTwoValuesProperty = 202;
constexpr uint16_t kUnitValuesProperty = 204;
constexpr uint16_t kFourValuesProperty = 207;

constexpr double kCentimetersPerInch = 2.54;

// How many symbols a file may ask for, beyond one for each of its objects.
constexpr int64_t kBaseSymbolAllowance = 16384;
constexpr int64_t kRepeatsPerObject = 256;
// For the whole file, not for one object; at 256 each, it is used up after 4096 objects.
constexpr int64_t kMaxRepeats = 1 << 20;

// The body length of a record that holds a setting; 0 for all other records.
size_t SettingLength(LegacyOpcode opcode) {
  using enum LegacyOpcode;
  // ReadSetting accepts a record only at exactly this length, so the readers below take their
  // fields without testing for a short body. A change to what they read must be made here too.
  static constexpr std::pair<LegacyOpcode, size_t> kLengths[] = {{PageColor, 4},
                                                                 {FontTag, 4},
                                                                 {SelectLayer, 4},
                                                                 {LayerColor, 4},
                                                                 {LayerColorOverride, 2},
                                                                 {FourListValues, 8},
                                                                 {PageCurrentLayer, 2},
                                                                 {LayerVisible, 2},
                                                                 {Font, 51},
                                                                 {TwoListValues, 4},
                                                                 {OneListValue, 1},
                                                                 {Resolution, 2},
                                                                 {Units, 8},
                                                                 {PageGeometry, 12},
                                                                 {Pattern, 17},
                                                                 {LayerMark, 2},
                                                                 {Gradient, 6},
                                                                 {Level, 2},
                                                                 {SkipObjects, 2}};
  for (const auto& [known, length] : kLengths) {
    if (known == opcode) return length;
  }
  return 0;
}

bool IsForeign(LegacyOpcode opcode) {
  using enum LegacyOpcode;
  // SkipObjects is excepted so that it reaches ReadSetting; the hook still gets its say, in
  // SkipObjects().
  return opcode == LastForeign ||
         (opcode >= FirstForeign && opcode <= LastForeignOfRange && opcode != SkipObjects);
}

}  // namespace

// The record hook is looked up once, here, so one registered later is not seen by this parser. The
// skip hook and the object factory are looked up at each use.
CLegacyFileParser::CLegacyFileParser()
    : record_hook_(GetService(LegacyRecordHook)), next_text_property_(kFirstNamedTextProperty) {}

CLegacyFileParser::~CLegacyFileParser() = default;

bool CLegacyFileParser::Open(const std::string& path, HGLOBAL memory) {
  input_ = path.empty() ? LegacyInputState::OpenMemory(memory) : LegacyInputState::OpenFile(path);
  if (!input_) return false;
  input_->SetSkipFilter([this] {
    const auto hook = GetService(LegacyRecordSkipHook);
    const bool consumed = hook && hook(*this);
    // Clears an earlier failure, so that ParseRecords goes back to handling records. A spent
    // symbol allowance is not restored by this.
    if (consumed) ok_ = true;
    return consumed;
  });
  // Until a stream is opened the allowance is INT64_MAX, which leaves a parser that only serves
  // the converter practically unlimited.
  symbol_allowance_ = kBaseSymbolAllowance;
  ok_ = true;
  return true;
}

void CLegacyFileParser::SetImportTarget(CDrawingDoc& document, CPageList& pages) {
  document_ = &document;
  target_ = std::make_unique<LegacyImportTarget>(*this, pages);
}

bool CLegacyFileParser::Close() {
  // Asked before the reset, which destroys the input. A parser that was never opened closes with
  // success.
  const bool failed = input_ && input_->failed();
  input_.reset();
  return !failed;
}

bool CLegacyFileParser::AllowSymbols(int64_t count) {
  // Once negative, the allowance is not lowered further, so repeated calls cannot overflow it.
  // With 3 left, a request for 5 leaves -2 and fails, and so does the next request for 1.
  if (symbol_allowance_ >= 0) symbol_allowance_ -= count;
  return symbol_allowance_ >= 0;
}

bool CLegacyFileParser::ParseRecords() {
  for (;;) {
    const LegacyOpcode opcode = input_->PeekOpcode();
    // A further header ends the loop like a broken stream does, with false. True says only that
    // the end record was reached; whether the import succeeded is in ok().
    if (EndsStream(opcode) || opcode == LegacyOpcode::Header) return opcode == LegacyOpcode::End;
    // After a failure the remaining records are still walked through, but only skipped.
    if (!ok() || !HandleRecord(opcode)) input_->SkipBody();
  }
}

// This, like the other readers that return a result, says whether it has consumed the record.
bool CLegacyFileParser::HandleRecord(LegacyOpcode opcode) {
  switch (opcode) {
    case LegacyOpcode::Object:
    case LegacyOpcode::Group:
      // Consumed even when the reading fails, which shows in ok_ and not in the result.
      ReadObjectAndConvert();
      return true;
    case LegacyOpcode::EmbeddedObject:
      ReadEmbeddedObject();
      return true;
    case LegacyOpcode::NamedText:
    case LegacyOpcode::DocumentText:
    case LegacyOpcode::LayerName:
      return ReadText(opcode);
    default:
      return IsForeign(opcode) ? record_hook_ && record_hook_(*this, opcode, 1) == 1
                               : ReadSetting(opcode);
  }
}

bool CLegacyFileParser::ReadText(LegacyOpcode opcode) {
  const bool named = opcode == LegacyOpcode::NamedText;
  // Declined before the body is read, so that the caller can still skip it.
  if (named && next_text_property_ >= kNamedTextPropertyEnd) return false;
  const auto body = input_->ReadRecordBody();
  // A body that cannot be read counts as consumed, and uses up no property id.
  if (!body) return true;
  if (opcode == LegacyOpcode::LayerName) {
    target_->GetLayerInfo().name = StoredText(*body);
  } else {
    const uint16_t id = named ? next_text_property_++ : kDocumentTextProperty;
    document_->properties().SetString(id, StoredText(*body));
  }
  return true;
}

bool CLegacyFileParser::ReadSetting(LegacyOpcode opcode) {
  const size_t length = SettingLength(opcode);
  // An unknown setting, or one of unexpected length, is left for the caller to skip.
  if (length == 0 || length != input_->body_length()) return false;
  if (const auto body = input_->ReadRecordBody()) {
    // Both get a reader of their own from the start of the body. Each opcode in SettingLength has
    // its case in just one of the two.
    ApplyPageSetting(opcode, ByteReader(*body));
    ApplyParserSetting(opcode, ByteReader(*body));
  }
  return true;
}

void CLegacyFileParser::ApplyPageSetting(LegacyOpcode opcode, ByteReader body) {
  switch (opcode) {
    case LegacyOpcode::PageColor:
      target_->page_color = body.Get<uint32_t>();
      break;
    case LegacyOpcode::PageGeometry:
      // The braces guarantee that the reads happen from left to right; as plain function arguments
      // their order would be open.
      target_->SetGeometry({{body.Get<int16_t>(), body.Get<int16_t>()}, GetShortRect(body)});
      break;
    case LegacyOpcode::PageCurrentLayer:
      target_->current_layer = body.Get<uint16_t>();
      break;
    case LegacyOpcode::SelectLayer:
      target_->SelectLayer(body.Get<int32_t>());
      break;
    case LegacyOpcode::LayerColor:
      target_->GetLayerInfo().color = body.Get<uint32_t>();
      break;
    case LegacyOpcode::LayerColorOverride:
      target_->GetLayerInfo().overrides_colors = body.Get<uint16_t>() != 0;
      break;
    case LegacyOpcode::LayerVisible:
      target_->GetLayerInfo().visible = body.Get<uint16_t>() != 0;
      break;
    case LegacyOpcode::LayerMark:
      target_->GetLayerInfo().mark = body.Get<uint16_t>();
      break;
    case LegacyOpcode::OneListValue:
      return SetListNumbers<uint8_t>(kOneValueProperty, body);
    case LegacyOpcode::TwoListValues:
      return SetListNumbers<uint16_t>(kTwoValuesProperty, body);
    case LegacyOpcode::FourListValues:
      return SetListNumbers<uint16_t>(kFourValuesProperty, body);
    default:
      break;
  }
}

void CLegacyFileParser::ApplyParserSetting(LegacyOpcode opcode, ByteReader body) {
  switch (opcode) {
    case LegacyOpcode::Resolution:
      // Resolution and Units can come in either order: each passes on the other's current value,
      // and the scale is worked out again from both.
      return SetResolution(body.Get<uint16_t>(), metric_);
    case LegacyOpcode::Units:
      SetResolution(units_, body.Get<uint16_t>() != 0);
      return SetListNumbers<int16_t>(kUnitValuesProperty, body);
    case LegacyOpcode::FontTag:
      return fonts_.AddTag(StoredText(body.Take(body.remaining())));
    case LegacyOpcode::Font:
      return ReadFont(body);
    case LegacyOpcode::Pattern:
      return ReadPattern(body);
    case LegacyOpcode::Gradient:
      return ReadGradient(body);
    case LegacyOpcode::Level:
      // A level at or above the current one is ignored.
      if (const int level = body.Get<uint16_t>(); level < kCurrentLegacyLevel) {
        input_->SetLevel(level);
      }
      break;
    case LegacyOpcode::SkipObjects:
      return SkipObjects(body.Get<uint16_t>());
    default:
      break;
  }
}

template <class Number>
void CLegacyFileParser::SetListNumbers(uint16_t first_id, ByteReader& body) {
  // Takes as many numbers as the body still holds, under consecutive ids; a rest shorter than one
  // number is dropped.
  for (uint16_t id = first_id; body.remaining() >= sizeof(Number); ++id) {
    target_->page_list().properties().SetNumber(id, body.Get<Number>());
  }
}

void CLegacyFileParser::SetResolution(uint16_t units, bool metric) {
  // Keeps the units from ever becoming 0, which the division below relies on.
  if (units == 0) return;
  units_ = units;
  metric_ = metric;
  // Metric units are per centimetre and are first brought to inches: 100 per centimetre are 254
  // per inch.
  scale_ = kDrawingUnitsPerInch / (metric ? units * kCentimetersPerInch : units);
}

// A slot, then a 16-bit LOGFONT.
void CLegacyFileParser::ReadFont(ByteReader& body) {
  // Five 16-bit numbers and three style bytes stand before the charset, and four single bytes
  // between it and the face name. With the slot that makes 1 + 13 + 1 + 4 + 32 = 51 bytes, the
  // length in SettingLength.
  constexpr size_t kBytesBeforeCharset = 13;
  constexpr size_t kBytesAfterCharset = 4;
  const auto slot = body.Get<uint8_t>();
  body.Skip(kBytesBeforeCharset);
  const auto charset = body.Get<uint8_t>();
  body.Skip(kBytesAfterCharset);
  fonts_.SetFont(slot, StoredText(body.Take(LF_FACESIZE)), charset);
}

void CLegacyFileParser::ReadPattern(ByteReader& body) {
  const auto index = body.Get<uint8_t>();
  if (index >= kFillTableSize) return;
  // Each row is stored as a 16-bit word of which only the low byte counts: 0x12AB gives 0xAB.
  for (uint8_t& row : patterns_[index]) row = static_cast<uint8_t>(body.Get<uint16_t>());
}

void CLegacyFileParser::ReadGradient(ByteReader& body) {
  const auto index = body.Get<uint8_t>();
  if (index >= kFillTableSize) return;
  LegacyGradient& gradient = gradients_[index];
  // The order of the arguments is the order in the file: three single bytes, then a 16-bit angle.
  body.Read(gradient.kind, gradient.x_percent, gradient.y_percent, gradient.angle);
}

void CLegacyFileParser::SkipObjects(uint16_t count) {
  const uint16_t taken = record_hook_ ? record_hook_(*this, LegacyOpcode::SkipObjects, count) : 0;
  // Skips what the hook has not taken: of 5 objects with 2 taken, 3. The minimum keeps an answer
  // above the count from making the difference negative.
  ok_ = SkipLegacyObjects(*input_, count - std::min(count, taken));
}

void CLegacyFileParser::ReadObjectAndConvert() {
  LegacyObjectReader reader(*input_);
  std::optional<LegacyRecord> record = reader.ReadLegacyObjectRecord();
  ok_ = record.has_value();
  if (!record) return;
  // A record of 3 objects brings 768 repeats, or whatever is left of the file's maximum, down to
  // none.
  const int64_t repeats =
      std::min(kRepeatsPerObject * reader.object_count(), kMaxRepeats - repeats_granted_);
  repeats_granted_ += repeats;
  // Must come before the conversion, which draws on the allowance.
  symbol_allowance_ += reader.object_count() + repeats;
  ConvertLegacyRecord(*this, *record);
}

// The body is the number of data records that follow.
void CLegacyFileParser::ReadEmbeddedObject() {
  const auto body = input_->ReadRecordBody();
  if (!body) return;
  std::array<uint8_t, sizeof(uint32_t)> count_bytes{};
  uint32_t count = Overlay(count_bytes, *body).Get<uint32_t>();
  if (count == 0) return;

  std::vector<uint8_t> data;
  // Ends at the first record of another kind, so a count that is too high swallows nothing that
  // follows. A piece that cannot be read is counted but adds no data.
  for (; count > 0 && input_->PeekOpcode() == LegacyOpcode::EmbeddedData; --count) {
    if (const auto piece = input_->ReadRecordBody()) {
      data.insert(data.end(), piece->begin(), piece->end());
    }
  }
  // The data records are consumed by now, so without a factory the object is simply left out.
  const auto factory = GetService(LegacyEmbeddedObjectFactory);
  const CRefPtr<CSymbol> symbol = factory ? factory(data, *document_) : nullptr;
  if (!symbol) return;
  const CRect bounds = symbol->GetBounds(kFillMask);
  // The symbol is in drawing units, while PlaceLegacySymbol gets its bounds in file units, as from
  // the converter.
  const auto unscaled = [this](int32_t edge) { return TruncToInt(edge / scale_); };
  target_->PlaceLegacySymbol(symbol, {unscaled(bounds.left), unscaled(bounds.top),
                                      unscaled(bounds.right), unscaled(bounds.bottom)});
}

}  // namespace tvn
