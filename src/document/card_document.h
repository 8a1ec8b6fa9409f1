#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/trim.h"
#include "document/card_object.h"
#include "document/deploy_options.h"
#include "document/object_index.h"
#include "document/units.h"

namespace quelda {

class LabelTexts;
class TextPainter;

// Lets the canvas follow changes that the document holder makes on its own (a tag keeping its
// right edge while its text changes).
class CanvasObserver {
 public:
  virtual ~CanvasObserver() = default;
  virtual void EraseObject(std::int32_t id) = 0;
  virtual void RedrawObject(std::int32_t id) = 0;
};

// The card: its information items and card objects, the card settings kept in system objects,
// and reading and writing the card file. Texts are Windows-1252 byte strings throughout. In the
// program the document controller holds the open card and makes every change to it; the
// command-line tool and the service server use cards of their own directly.
class CardDocument {
 public:
  CardDocument();
  ~CardDocument();
  CardDocument(const CardDocument&) = delete;
  CardDocument& operator=(const CardDocument&) = delete;

  // Collaborators. Without a measurer, text is measured approximately; without label texts,
  // label lists are empty.
  void SetTextPainter(const TextPainter* painter);
  const TextPainter& Painter() const { return *painter_; }
  void SetLabelTexts(const LabelTexts* texts) { labelTexts_ = texts; }
  const LabelTexts* GetLabelTexts() const { return labelTexts_; }
  void SetCanvasObserver(CanvasObserver* observer) { canvas_ = observer; }
  // Run at the end of reading a template, to fill the new design with this document's
  // information.
  void SetTemplateFill(std::function<void(CardDocument&)> fill) { templateFill_ = std::move(fill); }

  // Information items.
  void SetInfo(std::int32_t id, std::string_view text);
  std::string GetInfo(std::int32_t id) const;
  void SetInfoNumber(std::int32_t id, std::int64_t number);
  std::int64_t GetInfoNumber(std::int32_t id) const;
  int CountInfo(bool onlyNonPersonal) const;
  const std::vector<InfoItem>& InfoItems() const { return infoItems_; }

  // Card objects, back to front.
  CardObject* SetObject(std::int32_t id, std::string_view text, const Picture* picture = nullptr);
  CardObject* FindObject(std::int32_t id);
  const CardObject* FindObject(std::int32_t id) const;
  void MoveObject(std::int32_t id, std::int32_t left, std::int32_t top);
  void SetObjectFont(std::int32_t id, const Font& font, bool force);
  void SetObjectBrush(std::int32_t id, const Brush& brush, bool force);
  void RemoveObject(std::int32_t id);
  void SendToBack(std::int32_t id);
  void BringToFront(std::int32_t id);
  int CountObjects() const { return static_cast<int>(objects_.size()); }
  const std::vector<CardObject>& Objects() const { return objects_; }
  std::int32_t NextPictureId() const;
  std::int32_t ObjectAt(std::int32_t x, std::int32_t y) const;
  static Rect ObjectRect(const CardObject& object) { return object.Bounds(); }
  std::int32_t MeasureLine(std::int32_t id, ColorRef colour, bool bold, std::int32_t size);
  void SetTagShown(std::int32_t id, bool shown);
  void SetHidden(std::int32_t id, bool hidden);
  CardObject* SelectedObject();
  const CardObject* SelectedObject() const;
  std::int32_t SyncTag(std::int32_t lineId, std::string_view text);
  void SetTagText(std::int32_t id, std::string_view text);
  std::string TagText(std::int32_t labelId) const;
  std::string ComposeLineText(std::int32_t id, std::string_view text) const;
  void ClearObjects();
  void ClearDocument();
  // Replaces every card object at once, as a template's design does; the items stay.
  void ReplaceObjects(std::vector<CardObject> objects);

  // Card settings kept in system objects.
  void SetBackgroundColour(ColorRef colour);
  ColorRef GetBackgroundColour() const;
  std::int32_t CardLeft() const { return CardGeometry(0); }
  std::int32_t CardTop() const { return CardGeometry(1); }
  std::int32_t CardWidth() const { return CardGeometry(2); }
  std::int32_t CardHeight() const { return CardGeometry(3); }
  // "12,10,336,192" or "12,10,321,208", the default card of the current units.
  std::string DefaultCardGeometry() const;

  // The label defaults and the layout of a new card.
  void ApplyDefaultLabels();
  void BuildDefaultLayout();

  // The card file (see card_file.cpp).
  std::vector<std::uint8_t> WriteDocument(bool templateMode) const;
  std::vector<std::uint8_t> WriteUpload() const;
  bool SaveDocumentFile(const std::string& path, bool templateMode) const;
  bool OpenDocumentFile(const std::string& path, bool templateMode);
  // Reads card file bytes already in memory, as OpenDocumentFile does after loading the file.
  // An upload description never carries pictures: with kRefused one that claims to is refused at
  // its first picture, before anything is decoded.
  enum class Pictures { kAllowed, kRefused };
  bool ReadDocument(const std::uint8_t* data, std::size_t size, bool templateMode,
                    Pictures pictures = Pictures::kAllowed);

  // The units the default card is measured in; they follow the person's setting.
  Units GetUnits() const { return units_; }
  void SetUnits(Units units) { units_ = units; }
  bool UsesMillimetres() const { return static_cast<int>(units_) > 1; }

  // The deploy options and the highlight colour, which opening a card file restores from the
  // card's option objects.
  const DeployOptions& GetDeployOptions() const { return deployOptions_; }
  void SetDeployOptions(const DeployOptions& options) { deployOptions_ = options; }
  ColorRef HighlightColour() const { return highlightColour_; }
  void SetHighlightColour(ColorRef colour) { highlightColour_ = colour; }

  // Text extent in a font, through the measurer.
  struct Extent {
    int width = 0, height = 0;
  };
  Extent MeasureText(const Font& font, std::string_view text) const;

  // The deploy options as the card's option objects store them (all allowed where the card has
  // none), replacing whatever the options held before.
  void RestoreOptionsFromDocument();

 private:
  friend class CardFileReader;

  std::int32_t CardGeometry(int index) const;
  std::ptrdiff_t IndexOf(std::int32_t id) const;
  void RebuildIndex();
  // Creates or replaces an object. The reader keeps texts as read and places objects itself.
  CardObject* StoreObject(std::int32_t id, std::string text, std::shared_ptr<const Picture> picture,
                          bool placeByDefault);
  // While a card file is read, objects are appended without looking each one up; a set of the
  // ids seen so far finds the rare repeated id, which ends the bulk load early. The index is
  // built in one pass at the end.
  void BeginBulkLoad(std::size_t count);
  void EndBulkLoad();
  bool AppendInBulk(std::int32_t id);
  // A new object's font and brush: the line default, or the card's default style for lines.
  void InitNewObject(CardObject& object, std::int32_t id) const;
  int CountUnplacedContentObjects() const;

  std::vector<InfoItem> infoItems_;
  std::vector<CardObject> objects_;
  ObjectIndex objectIndex_;
  bool bulkLoading_ = false;
  Units units_ = Units::kUnset;
  DeployOptions deployOptions_;
  ColorRef highlightColour_ = 255;
  std::vector<std::uint64_t> bulkIdsSeen_;

  const TextPainter* painter_ = nullptr;
  std::unique_ptr<TextPainter> fallbackPainter_;
  const LabelTexts* labelTexts_ = nullptr;
  CanvasObserver* canvas_ = nullptr;
  std::function<void(CardDocument&)> templateFill_;
};

// Right-trims blanks; stored texts are right-trimmed and cut to 4096 bytes.
std::string StoredText(std::string_view text);
// A decimal whole number, or 0 when the text is empty or not a number.
std::int64_t ParseWholeNumber(std::string_view text);

}  // namespace quelda
