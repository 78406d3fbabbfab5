#pragma once
// One parameter record of a plug-in, and the ordered list that owns the records.
// A record's position in the list is its parameter index everywhere: host parameter ID,
// state-stream order, GUI index and entry of the plug-in's control table.

#include <cstdint>

class IParamUpdateQueue;

// Control type codes (CUICtrl::controlType).
enum : uint32_t {
    CTRLTYPE_PARAM_100 = 100,     // host parameter: ordinary control
    CTRLTYPE_INTERNAL_101 = 101,  // not a host parameter
    CTRLTYPE_PARAM_102 = 102,     // host parameter: on/off switch
    CTRLTYPE_METER = 103,         // read-only meter fed from meterVariable
    CTRLTYPE_PARAM_104 = 104,
    CTRLTYPE_INTERNAL_105 = 105,
    CTRLTYPE_PARAM_106 = 106,
};

// Data type codes (CUICtrl::dataType): which variable pointer is meaningful.
enum : uint32_t {
    CTRLDATA_INT = 0,
    CTRLDATA_FLOAT = 1,
    CTRLDATA_DOUBLE = 2,
    CTRLDATA_LIST_INDEX = 3,
    CTRLDATA_NONE = 4,
};

class CUICtrl {
public:
    static constexpr int kTextCapacity = 1024;  // 1023 characters and a terminator
    static constexpr int kDisplayPrecisionSetting = 16;  // displaySettings entry read as decimal places

    CUICtrl();
    CUICtrl(const CUICtrl& other);
    CUICtrl& operator=(const CUICtrl& other);
    ~CUICtrl() = default;

    uint32_t controlType = 0;  // the owner must set it
    uint32_t controlID = 0;    // the owner must set it
    uint32_t meterDetectMode = 2;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    uint32_t dataType = CTRLDATA_NONE;
    float initialIntValue = 0.0f;
    float initialFloatValue = 0.0f;
    float initialDoubleValue = 0.0f;
    float initialListIndex = 0.0f;
    float smoothingTarget = 0.0f;
    float floatSmoother[4] = {};    // b, 1 - b, current output, previous output
    double doubleSmoother[4] = {};  // the same in double precision
    float smoothingTimeMs = 100.0f;
    bool smoothingEnabled = false;
    float joystickValue = 0.0f;
    bool joystickRotate = false;
    int* intVariable = nullptr;
    float* floatVariable = nullptr;
    double* doubleVariable = nullptr;
    unsigned int* listIndexVariable = nullptr;
    float* meterVariable = nullptr;
    char* name;
    char* units;
    char* variableName;
    char* listItems;
    char* extraText;
    char textBuffers[5][kTextCapacity] = {};  // name, units, variableName, extraText, listItems
    bool reservedFlags[3] = {};
    bool meterLogScale = false;
    bool logTaper = false;
    bool voltOctaveTaper = false;
    uint32_t reservedWord = 0;
    float meterAttackMs = 10.0f;
    float meterReleaseMs = 500.0f;
    bool midiControlEnabled = false;
    uint32_t midiStatus = 0xB0;
    uint32_t midiController = 3;
    uint32_t midiReserved = 0;
    int32_t guiIndex = -1;
    int32_t reservedIndex = -1;
    uint32_t displaySettings[32] = {};
    double presetValues[16] = {};
    uint32_t reservedTables[2][64] = {};
    IParamUpdateQueue* updateQueue = nullptr;

private:
    void pointTextsAtOwnBuffers();
    void copyFieldsFrom(const CUICtrl& other);
};

// A singly linked list owning copies of records. Nodes never move, so a pointer to a
// record stays valid until that record is removed.
struct CUIControlListNode {
    CUICtrl ctrl;  // first member: a node pointer is a record pointer
    CUIControlListNode* next = nullptr;
};

class CUIControlList {
public:
    CUIControlList() = default;
    CUIControlList(const CUIControlList&) = delete;
    CUIControlList& operator=(const CUIControlList&) = delete;
    ~CUIControlList();

    int count() const;
    CUICtrl* getAt(int index) const;
    void append(const CUICtrl& ctrl);
    void add_as_first(const CUICtrl& ctrl);
    void addafter(int n, const CUICtrl& ctrl);
    void update(const CUICtrl& ctrl);
    void del(const CUICtrl& ctrl);
    int countLegalVSTIF() const;
    int countLegalCustomVSTGUI() const;
    void display() const {}

    CUIControlListNode* head = nullptr;

private:
    static CUIControlListNode* makeNode(const CUICtrl& ctrl);
    CUIControlListNode* findByControlID(uint32_t controlID) const;
};
