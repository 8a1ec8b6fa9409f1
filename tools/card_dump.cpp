/*
 * Writes a read card document as JSON through JsonWriter: a top-level object with the given
 * version, the info items as id and text pairs, and one object per card object holding its
 * geometry, flags, text and its optional font, brush and picture. Every text is converted with
 * Windows1252ToUtf8 on the way out. Each Key is followed by exactly one value, so every helper
 * writes either a whole object or a null.
 */
#include "card_dump.h"

#include "base/codepage.h"
#include "document/card_document.h"
#include "json_writer.h"

namespace quelda {

namespace {

void DumpFont(JsonWriter& json, const std::optional<Font>& font) {
  // An absent font is written as null, so the key still holds a value.
  if (!font) return json.Null();
  json.BeginObject();
  json.Key("face").String(Windows1252ToUtf8(font->face));
  // size comes from Font::Size() and is written beside the raw height field.
  json.Key("size").Number(font->Size());
  json.Key("height").Number(font->height);
  json.Key("colour").Number(font->colour);
  json.Key("charset").Number(font->charset);
  // The pitch enumeration is cast so that JSON holds its number.
  json.Key("pitch").Number(static_cast<int>(font->pitch));
  json.Key("pixelsPerInch").Number(font->pixelsPerInch);
  json.Key("bold").Bool(font->bold);
  json.Key("italic").Bool(font->italic);
  json.Key("underline").Bool(font->underline);
  json.Key("strikeOut").Bool(font->strikeOut);
  json.EndObject();
}

void DumpBrush(JsonWriter& json, const std::optional<Brush>& brush) {
  if (!brush) return json.Null();
  json.BeginObject();
  json.Key("colour").Number(brush->colour);
  json.Key("style").Number(static_cast<int>(brush->style));
  json.EndObject();
}

// Writes only the bitmap's dimensions and its transparency, not its pixels, and null when there is
// no picture.
void DumpPicture(JsonWriter& json, const Picture* picture) {
  if (!picture) return json.Null();
  json.BeginObject();
  json.Key("width").Number(picture->bitmap.Width());
  json.Key("height").Number(picture->bitmap.Height());
  json.Key("transparent").Bool(picture->transparent);
  json.Key("transparentColour").Number(picture->transparentColour);
  json.EndObject();
}

void DumpObject(JsonWriter& json, const CardObject& object) {
  json.BeginObject();
  json.Key("id").Number(object.id);
  json.Key("left").Number(object.left);
  json.Key("top").Number(object.top);
  json.Key("width").Number(object.width);
  json.Key("height").Number(object.height);
  json.Key("colour").Number(object.colour);
  json.Key("placed").Bool(object.placed);
  json.Key("tagShown").Bool(object.tagShown);
  json.Key("selected").Bool(object.selected);
  json.Key("hidden").Bool(object.hidden);
  json.Key("text").String(Windows1252ToUtf8(object.text));
  json.Key("font");
  DumpFont(json, object.font);
  json.Key("brush");
  DumpBrush(json, object.brush);
  json.Key("picture");
  // The picture is held by an owning pointer, and get() hands DumpPicture a null pointer when the
  // object has none.
  DumpPicture(json, object.picture.get());
  json.EndObject();
}

}  // namespace

std::string DumpDocumentJson(const CardDocument& info, std::int32_t version) {
  JsonWriter json;
  json.BeginObject();
  json.Key("version").Number(version);
  json.Key("items").BeginArray();
  for (const InfoItem& item : info.InfoItems()) {
    json.BeginObject();
    json.Key("id").Number(item.id);
    json.Key("text").String(Windows1252ToUtf8(item.text));
    json.EndObject();
  }
  json.EndArray();
  json.Key("objects").BeginArray();
  // Objects keep the document's order.
  for (const CardObject& object : info.Objects()) DumpObject(json, object);
  json.EndArray();
  json.EndObject();
  return json.Text();
}

}  // namespace quelda
