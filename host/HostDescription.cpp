/*
 * Records what a plug-in's description routine declares through the AAX descriptor interfaces,
 * then prints it as JSON. HostCollection creates HostEffect descriptors, and each HostEffect
 * creates HostComponents and property maps. Each object owns what it creates through vectors of
 * unique_ptr, while AddEffect and AddComponent store raw pointers in the order added, so only
 * added items reach the output. ToJSON walks collection, effects, components with their fields,
 * then meters, quoting text and printing codes as hex or four-character text.
 */
#include "HostDescription.h"

#include <cstdio>
#include <sstream>

namespace orvane::aaxhost
{
// A linear search keeps each id at the place where it was first set: setting 5, then 7, then 5
// again leaves [(5, new value), (7, value)]. Always succeeds.
AAX_Result HostPropertyMap::AddProperty(int32_t property, AAX_CPropertyValue value)
{
  for (auto& entry : mProperties)
    if (entry.first == property)
    {
      entry.second = value;
      return AAX_SUCCESS;
    }
  mProperties.emplace_back(property, value);
  return AAX_SUCCESS;
}

// Leaves value untouched when the id is absent, so a caller can preset a fallback, as Property
// does.
bool HostPropertyMap::Find(int32_t property, AAX_CPropertyValue& value) const
{
  for (const auto& entry : mProperties)
    if (entry.first == property)
    {
      value = entry.second;
      return true;
    }
  return false;
}

namespace
{
// Sets only index and kind; the other members keep their defaults, such as mMIDINodeType -1.
HostField MakeField(AAX_CFieldIndex index, const char* kind)
{
  HostField field;
  field.mIndex = index;
  field.mKind = kind;
  return field;
}
} // namespace

// Refuses a negative index or one this component already declared, so each index appears at most
// once. For example, AddAudioIn(0) after AddAudioOut(0) returns AAX_ERROR_INVALID_FIELD_INDEX.
AAX_Result HostComponent::Add(HostField field)
{
  if (field.mIndex < 0 || FindField(field.mIndex))
    return AAX_ERROR_INVALID_FIELD_INDEX;
  mFields.push_back(std::move(field));
  return AAX_SUCCESS;
}

const HostField* HostComponent::FindField(AAX_CFieldIndex index) const
{
  for (const HostField& field : mFields)
    if (field.mIndex == index)
      return &field;
  return nullptr;
}

AAX_Result HostComponent::AddAudioIn(AAX_CFieldIndex field)
{
  return Add(MakeField(field, "audio-in"));
}

AAX_Result HostComponent::AddAudioOut(AAX_CFieldIndex field)
{
  return Add(MakeField(field, "audio-out"));
}

AAX_Result HostComponent::AddAudioBufferLength(AAX_CFieldIndex field)
{
  return Add(MakeField(field, "buffer-length"));
}

AAX_Result HostComponent::AddClock(AAX_CFieldIndex field)
{
  return Add(MakeField(field, "clock"));
}

AAX_Result HostComponent::AddSideChainIn(AAX_CFieldIndex field)
{
  return Add(MakeField(field, "side-chain-in"));
}

// A null name is stored as empty text, as in AddMIDINode.
AAX_Result HostComponent::AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name)
{
  HostField f = MakeField(field, "aux-output-stem");
  f.mName = name ? name : "";
  f.mStemFormat = stemFormat;
  return Add(std::move(f));
}

AAX_Result HostComponent::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                      uint32_t channelMask)
{
  HostField f = MakeField(field, "midi-node");
  f.mMIDINodeType = type;
  f.mName = name ? name : "";
  f.mMask = channelMask;
  return Add(std::move(f));
}

// The options argument is ignored; only a negative size is refused.
AAX_Result HostComponent::AddPrivateData(AAX_CFieldIndex field, int32_t dataSize, int32_t)
{
  if (dataSize < 0)
    return AAX_ERROR_INVALID_ARGUMENT;
  HostField f = MakeField(field, "private-data");
  f.mSize = dataSize;
  return Add(std::move(f));
}

// A null list with count 0 gives an empty meter list. A null list with a positive count fails
// before assign would read through it.
AAX_Result HostComponent::AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount)
{
  if (!meterIDs && meterCount > 0)
    return AAX_ERROR_NULL_OBJECT;
  HostField f = MakeField(field, "meters");
  f.mMeterIDs.assign(meterIDs, meterIDs + meterCount);
  return Add(std::move(f));
}

// The port type is kept in mMask and the packet size is narrowed to int32_t; ToJSON prints only
// the size for this kind.
AAX_Result HostComponent::AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type)
{
  HostField f = MakeField(field, "data-in-port");
  f.mSize = static_cast<int32_t>(packetSize);
  f.mMask = static_cast<uint32_t>(type);
  return Add(std::move(f));
}

// The component keeps ownership, so the returned pointer lives as long as the component. Maps
// never passed to AddProcessProc_Native are kept but never printed.
AAX_IPropertyMap* HostComponent::NewPropertyMap()
{
  mMaps.push_back(std::make_unique<HostPropertyMap>());
  return mMaps.back().get();
}

// The init and background procedures are dropped. A map of another type casts to null, so
// Properties() stays null and prints as {}. A later call replaces both the procedure and the map.
AAX_Result HostComponent::AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                                AAX_CInstanceInitProc, AAX_CBackgroundProc)
{
  if (!processProc)
    return AAX_ERROR_NULL_OBJECT;
  mProcessProc = processProc;
  mProcessProperties = dynamic_cast<const HostPropertyMap*>(properties);
  return AAX_SUCCESS;
}

// Returns fallback when no map was handed over or the id was never set in it.
AAX_CPropertyValue HostComponent::Property(int32_t id, AAX_CPropertyValue fallback) const
{
  AAX_CPropertyValue value = fallback;
  if (mProcessProperties)
    mProcessProperties->Find(id, value);
  return value;
}

AAX_IComponentDescriptor* HostEffect::NewComponentDescriptor()
{
  mComponents.push_back(std::make_unique<HostComponent>());
  return mComponents.back().get();
}

// Only this host's own component type is accepted. Adding the same component twice lists it twice.
AAX_Result HostEffect::AddComponent(AAX_IComponentDescriptor* component)
{
  auto* ours = dynamic_cast<HostComponent*>(component);
  if (!ours)
    return AAX_ERROR_NULL_OBJECT;
  mAdded.push_back(ours);
  return AAX_SUCCESS;
}

AAX_Result HostEffect::AddName(const char* name)
{
  if (!name)
    return AAX_ERROR_NULL_OBJECT;
  mNames.emplace_back(name);
  return AAX_SUCCESS;
}

// Categories are OR-ed together, so calls accumulate bits: 0x1 then 0x4 gives 0x5.
AAX_Result HostEffect::AddCategory(uint32_t category)
{
  mCategory |= category;
  return AAX_SUCCESS;
}

// A repeated id adds a second entry, and ProcPtr returns the first one stored.
AAX_Result HostEffect::AddProcPtr(void* procPtr, AAX_CProcPtrID id)
{
  if (!procPtr)
    return AAX_ERROR_NULL_OBJECT;
  mProcPtrs.emplace_back(id, procPtr);
  return AAX_SUCCESS;
}

void* HostEffect::ProcPtr(AAX_CProcPtrID id) const
{
  for (const auto& [procID, ptr] : mProcPtrs)
    if (procID == id)
      return ptr;
  return nullptr;
}

AAX_IPropertyMap* HostEffect::NewPropertyMap()
{
  mMaps.push_back(std::make_unique<HostPropertyMap>());
  return mMaps.back().get();
}

// The map is borrowed from its owner; a map of another type becomes null and prints as {}.
AAX_Result HostEffect::AddMeterDescription(AAX_CTypeID meterID, const char* name, AAX_IPropertyMap* properties)
{
  mMeters.push_back({meterID, name ? name : "", dynamic_cast<const HostPropertyMap*>(properties)});
  return AAX_SUCCESS;
}

AAX_IEffectDescriptor* HostCollection::NewDescriptor()
{
  mDescriptors.push_back(std::make_unique<HostEffect>());
  return mDescriptors.back().get();
}

// Both the identifier and a descriptor of this host's type are required; the pair keeps the order
// of the calls.
AAX_Result HostCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor)
{
  auto* ours = dynamic_cast<HostEffect*>(descriptor);
  if (!effectID || !ours)
    return AAX_ERROR_NULL_OBJECT;
  mEffects.emplace_back(effectID, ours);
  return AAX_SUCCESS;
}

AAX_Result HostCollection::SetManufacturerName(const char* name)
{
  mManufacturer = name ? name : "";
  return AAX_SUCCESS;
}

AAX_Result HostCollection::AddPackageName(const char* name)
{
  if (!name)
    return AAX_ERROR_NULL_OBJECT;
  mPackageNames.emplace_back(name);
  return AAX_SUCCESS;
}

AAX_Result HostCollection::SetPackageVersion(uint32_t version)
{
  mPackageVersion = version;
  return AAX_SUCCESS;
}

// Reads the most significant byte first, so 0x41424344 gives "ABCD". Any byte outside printable
// ASCII, or a quote or backslash, switches the whole code to hex: 0x00000001 gives "0x00000001".
// Excluding those two characters means the text never needs escaping.
std::string FourCharText(uint32_t code)
{
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8)
  {
    const char c = static_cast<char>((code >> shift) & 0xFF);
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\')
    {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%08X", code);
      return hex;
    }
    text += c;
  }
  return text;
}

namespace
{
std::string Quote(const std::string& text)
{
  std::string out = "\"";
  for (const char c : text)
  {
    if (c == '"' || c == '\\')
      out += '\\';
    if (static_cast<unsigned char>(c) < 0x20)
    {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// The result is already quoted, so codes appear as JSON strings: 0x12 becomes "0x00000012".
std::string Hex(uint32_t value)
{
  char text[16];
  std::snprintf(text, sizeof text, "\"0x%08X\"", value);
  return text;
}

// Takes int32_t because HostField stores the type that way. The default -1 from MakeField, like
// any value not listed, prints "unknown".
const char* MIDINodeTypeName(int32_t type)
{
  switch (type)
  {
  case AAX_eMIDINodeType_LocalInput:
    return "local-input";
  case AAX_eMIDINodeType_LocalOutput:
    return "local-output";
  case AAX_eMIDINodeType_Global:
    return "global";
  case AAX_eMIDINodeType_Transport:
    return "transport";
  default:
    return "unknown";
  }
}

// A null map prints {}. Ids are written in quotes because JSON object keys must be strings, while
// values are written as bare numbers.
void WriteProperties(std::ostringstream& out, const HostPropertyMap* map)
{
  out << "{";
  if (map)
  {
    bool first = true;
    for (const auto& [id, value] : map->Properties())
    {
      out << (first ? "" : ", ") << "\"" << id << "\": " << value;
      first = false;
    }
  }
  out << "}";
}
} // namespace

// Commas are written before every element except the first, using the index test (i ? ", " : ""),
// so no list ends with a trailing comma. describeResult is printed as given, even when it reports
// a failure.
std::string HostCollection::ToJSON(AAX_Result describeResult) const
{
  std::ostringstream out;
  out << "{\n  \"result\": " << describeResult << ",\n";
  out << "  \"manufacturer\": " << Quote(mManufacturer) << ",\n";
  out << "  \"packageNames\": [";
  for (size_t i = 0; i < mPackageNames.size(); ++i)
    out << (i ? ", " : "") << Quote(mPackageNames[i]);
  out << "],\n  \"packageVersion\": " << Hex(mPackageVersion) << ",\n  \"effects\": [";
  for (size_t e = 0; e < mEffects.size(); ++e)
  {
    const auto& [id, effect] = mEffects[e];
    out << (e ? "," : "") << "\n    {\n      \"id\": " << Quote(id) << ",\n      \"names\": [";
    for (size_t i = 0; i < effect->Names().size(); ++i)
      out << (i ? ", " : "") << Quote(effect->Names()[i]);
    out << "],\n      \"category\": " << effect->Category() << ",\n";
    // These flags only tell whether a creation procedure was registered under each id; the
    // procedures are not called.
    out << "      \"factories\": {\"parameters\": "
        << (effect->ProcPtr(kAAX_ProcPtrID_Create_EffectParameters) ? "true" : "false")
        << ", \"gui\": " << (effect->ProcPtr(kAAX_ProcPtrID_Create_EffectGUI) ? "true" : "false") << "},\n";
    out << "      \"components\": [";
    for (size_t c = 0; c < effect->Components().size(); ++c)
    {
      const HostComponent& comp = *effect->Components()[c];
      out << (c ? "," : "") << "\n        {\n          \"fields\": [";
      for (size_t f = 0; f < comp.Fields().size(); ++f)
      {
        const HostField& field = comp.Fields()[f];
        out << (f ? "," : "") << "\n            {\"index\": " << field.mIndex << ", \"kind\": " << Quote(field.mKind);
        // Extra members depend on the kind. Audio, buffer-length, clock and side-chain fields
        // print only their index and kind.
        if (field.mKind == "private-data" || field.mKind == "data-in-port")
          out << ", \"size\": " << field.mSize;
        if (field.mKind == "midi-node")
          out << ", \"nodeType\": " << Quote(MIDINodeTypeName(field.mMIDINodeType))
              << ", \"name\": " << Quote(field.mName) << ", \"mask\": " << Hex(field.mMask);
        if (field.mKind == "meters")
        {
          out << ", \"meters\": [";
          for (size_t m = 0; m < field.mMeterIDs.size(); ++m)
            out << (m ? ", " : "") << Quote(FourCharText(field.mMeterIDs[m]));
          out << "]";
        }
        if (field.mKind == "aux-output-stem")
          out << ", \"name\": " << Quote(field.mName)
              << ", \"stemFormat\": " << Hex(static_cast<uint32_t>(field.mStemFormat));
        out << "}";
      }
      out << "\n          ],\n          \"properties\": ";
      WriteProperties(out, comp.Properties());
      out << ",\n          \"processProc\": " << (comp.ProcessProc() ? "true" : "false") << "\n        }";
    }
    out << "\n      ],\n      \"meters\": [";
    for (size_t m = 0; m < effect->Meters().size(); ++m)
    {
      const HostMeter& meter = effect->Meters()[m];
      out << (m ? "," : "") << "\n        {\"id\": " << Quote(FourCharText(meter.mID))
          << ", \"name\": " << Quote(meter.mName) << ", \"properties\": ";
      WriteProperties(out, meter.mProperties);
      out << "}";
    }
    out << "\n      ]\n    }";
  }
  out << "\n  ]\n}\n";
  return out.str();
}
} // namespace orvane::aaxhost
