#pragma once

// The plain types, result codes and constants shared by the AAX host interface and the class
// layer the adapter builds on. Only what this plug-in and its host harness use is declared.

#include <cstddef>
#include <cstdint>

using AAX_Result = int32_t;
using AAX_CTypeID = uint32_t;     // four-character code, first character in the top byte
using AAX_CParamID = const char*; // parameter identifier text
using AAX_CFieldIndex = int32_t;  // index of a field in the algorithm context
using AAX_CPropertyValue = int32_t;
using AAX_CBoolean = uint8_t;
using AAX_CTimestamp = int64_t;
using AAX_CProcPtrID = int32_t;

enum AAX_EError : AAX_Result
{
  AAX_SUCCESS = 0,
  AAX_ERROR_INVALID_PARAMETER_ID = -20001,
  AAX_ERROR_INVALID_STRING_CONVERSION = -20002,
  AAX_ERROR_INVALID_METER_INDEX = -20003,
  AAX_ERROR_NULL_OBJECT = -20004,
  AAX_ERROR_OLDER_VERSION = -20005,
  AAX_ERROR_INVALID_CHUNK_INDEX = -20006,
  AAX_ERROR_INVALID_CHUNK_ID = -20007,
  AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008,
  AAX_ERROR_UNIMPLEMENTED = -20009,
  AAX_ERROR_INVALID_PARAMETER_INDEX = -20010,
  AAX_ERROR_NOT_INITIALIZED = -20011,
  AAX_ERROR_ACF_ERROR = -20012,
  AAX_ERROR_INVALID_FIELD_INDEX = -20014,
  AAX_ERROR_INVALID_ARGUMENT = -20016,
  AAX_ERROR_UNKNOWN_EXCEPTION = -20099,
};

constexpr AAX_CTypeID AAX_MakeTypeID(const char (&code)[5])
{
  return (static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[0])) << 24) |
         (static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[1])) << 16) |
         (static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[2])) << 8) |
         static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[3]));
}

constexpr AAX_CTypeID AAX_NONE_ID = AAX_MakeTypeID("none");

// Channel layouts of a stem: layout index in the high 16 bits, channel count in the low 16.
enum AAX_EStemFormat : int32_t
{
  AAX_eStemFormat_Mono = 0x00000001,
  AAX_eStemFormat_Stereo = 0x00010002,
  AAX_eStemFormat_LCR = 0x00020003,
  AAX_eStemFormat_Quad = 0x000E0004,
  AAX_eStemFormat_5_0 = 0x00050005,
  AAX_eStemFormat_5_1 = 0x00060006,
  AAX_eStemFormat_6_1 = 0x000B0007,
  AAX_eStemFormat_7_1_DTS = 0x000C0008,
  AAX_eStemFormat_7_1_2 = 0x00120009,
  AAX_eStemFormat_7_0_2 = 0x000D000A,
  AAX_eStemFormat_7_1_6 = 0x00130010,
  AAX_eStemFormat_None = static_cast<int32_t>(0xFF9C0000),
};

constexpr int32_t AAX_STEM_FORMAT_CHANNEL_COUNT(int32_t stemFormat)
{
  return stemFormat & 0xFFFF;
}

// The numbered properties a component or meter declares.
enum AAX_EProperty : int32_t
{
  AAX_eProperty_ManufacturerID = 11,
  AAX_eProperty_ProductID = 12,
  AAX_eProperty_PlugInID_Native = 13,
  AAX_eProperty_PlugInID_AudioSuite = 14,
  AAX_eProperty_InputStemFormat = 51,
  AAX_eProperty_OutputStemFormat = 52,
  AAX_eProperty_LatencyContribution = 56,
  AAX_eProperty_CanBypass = 60,
  AAX_eProperty_HybridOutputStemFormat = 90,
  AAX_eProperty_HybridInputStemFormat = 91,
  AAX_eProperty_SupportsSideChainInput = 116,
  AAX_eProperty_NeedsGlobalMIDI = 151,
  AAX_eProperty_Meter_Type = 200,
  AAX_eProperty_Meter_Orientation = 201,
  AAX_eProperty_UsesClientGUI = 300,
  AAX_eProperty_SupportsSaveRestore = 304,
  AAX_eProperty_UsesTransport = 306,
};

enum AAX_EMeterType : int32_t
{
  AAX_eMeterType_Input = 0,
  AAX_eMeterType_Output = 1,
};

enum AAX_EMIDINodeType : int32_t
{
  AAX_eMIDINodeType_LocalInput = 0,
  AAX_eMIDINodeType_LocalOutput = 1,
  AAX_eMIDINodeType_Global = 2,
  AAX_eMIDINodeType_Transport = 3,
};

// The real type behind a parameter's normalised value.
enum AAX_EParameterValueType : int32_t
{
  AAX_eParameterValueType_Bool = 0,
  AAX_eParameterValueType_Int32 = 1,
  AAX_eParameterValueType_Float = 2,
  AAX_eParameterValueType_Double = 3,
};

enum AAX_EParameterType : int32_t
{
  AAX_eParameterType_Discrete = 0,
  AAX_eParameterType_Continuous = 1,
};

// Plug-in categories (a bit set).
enum AAX_EPlugInCategory : uint32_t
{
  AAX_ePlugInCategory_Harmonic = 32,
};

// Factories handed to the host with AddProcPtr.
enum AAX_EProcPtrID : int32_t
{
  kAAX_ProcPtrID_Create_EffectParameters = 0,
  kAAX_ProcPtrID_Create_EffectGUI = 1,
};

enum AAX_EPrivateDataOptions : int32_t
{
  AAX_ePrivateDataOptions_DefaultOptions = 0,
};

enum AAX_EDataInPortType : int32_t
{
  AAX_eDataInPortType_Unbuffered = 0,
  AAX_eDataInPortType_Buffered = 1,
};

// Notifications the host sends to the parameters object.
enum AAX_ENotificationEvent : AAX_CTypeID
{
  AAX_eNotificationEvent_TrackNameChanged = AAX_MakeTypeID("AXtn"),
  AAX_eNotificationEvent_EnteringOfflineMode = AAX_MakeTypeID("AXof"),
  AAX_eNotificationEvent_ExitingOfflineMode = AAX_MakeTypeID("AXox"),
};

constexpr int32_t kMaxAdditionalMIDINodes = 15;
constexpr int32_t kMaxAuxOutputStems = 32;

// Identifier of the master bypass parameter every effect may offer.
constexpr const char* kAAX_MasterBypassID = "MasterBypassID";

// A size in view units (vertical first, as the host gives it).
struct AAX_Point
{
  float vert = 0.f;
  float horz = 0.f;
};

// One MIDI packet as nodes carry it.
struct AAX_CMidiPacket
{
  uint32_t mTimestamp = 0; // sample offset within the block
  uint32_t mLength = 0;    // bytes used in mData
  uint8_t mData[4] = {};
  AAX_CBoolean mIsImmediate = 0;
};

// A node's packets for the current block.
struct AAX_CMidiStream
{
  uint32_t mBufferSize = 0; // packets in mBuffer
  AAX_CMidiPacket* mBuffer = nullptr;
};

// The version of this declaration layer, reported by ACFGetSDKVersion.
constexpr uint64_t kAAX_SDKVersion = 0x0002000000000001ull;

// The index of a context field: contexts are records of pointer-sized fields.
#define AAX_FIELD_INDEX(aContextType, aMember)                                                                         \
  static_cast<AAX_CFieldIndex>(offsetof(aContextType, aMember) / sizeof(void*))
