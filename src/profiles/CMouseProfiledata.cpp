#include "profiles/CMouseProfiledata.h"

#include "platform/JsonFile.h"

using JsonAccess::Byte;
using JsonAccess::Integer;
using JsonAccess::Member;
using JsonAccess::Word;

std::vector<DpiStage> CMouseProfiledata::GetDpiStages() {
    const Json::Value& stages = Member(Section(), "DPIStages");
    if (stages.isObject()) {
        activeStage_ = static_cast<int>(Integer(Member(stages, "StageActive")));
    }
    // Only this profile's stages: those of an earlier profile would be written into this one.
    dpiStages_.clear();
    const Json::Value& list = Member(stages, "StageDPIs");
    if (!list.isArray()) {
        return dpiStages_;
    }
    dpiStages_.reserve(list.size());
    for (const Json::Value& stage : list) {
        dpiStages_.push_back({Byte(stage, "StageActive"), Byte(stage, "StageXY"),
                              Word(stage, "StageDPIX"), Word(stage, "StageDPIY"),
                              Byte(stage, "StageColorR"), Byte(stage, "StageColorG"),
                              Byte(stage, "StageColorB")});
    }
    return dpiStages_;
}

void CMouseProfiledata::SetDpiStages(const std::vector<DpiStage>& stages) {
    dpiStages_ = stages;
    Json::Value& list = JsonAccess::ArrayMember(
        JsonAccess::ObjectMember(MutableSection(), "DPIStages"), "StageDPIs");
    for (std::size_t i = 0; i < stages.size(); ++i) {
        Json::Value& stage = JsonAccess::ElementAt(list, i);
        if (!stage.isObject()) {
            stage = Json::Value(Json::objectValue);
        }
        stage["StageActive"] = stages[i].active;
        stage["StageXY"] = stages[i].xy;
        stage["StageDPIX"] = stages[i].dpiX;
        stage["StageDPIY"] = stages[i].dpiY;
        stage["StageColorR"] = stages[i].red;
        stage["StageColorG"] = stages[i].green;
        stage["StageColorB"] = stages[i].blue;
    }
}

void CMouseProfiledata::SetActiveStage(int stage) {
    activeStage_ = stage;
    JsonAccess::ObjectMember(MutableSection(), "DPIStages")["StageActive"] = stage;
}

MouseSystemStages CMouseProfiledata::GetSystemStages() {
    const Json::Value& stages = Member(Section(), "SystemStages");
    systemStages_ = {
        Word(stages, "DoubleClickTime"),  Word(stages, "MouseSpeed"),
        Word(stages, "PointerPrecision"), Word(stages, "ScorllPage"),
        Word(stages, "WheelScorlllinse"), Word(Member(Section(), "ReportStages"), "StageActive")};
    return systemStages_;
}

void CMouseProfiledata::SetSystemStages(const MouseSystemStages& stages) {
    systemStages_ = stages;
    Json::Value& object = JsonAccess::ObjectMember(MutableSection(), "SystemStages");
    object["DoubleClickTime"] = stages.DoubleClickTime;
    object["MouseSpeed"] = stages.MouseSpeed;
    object["PointerPrecision"] = stages.PointerPrecision;
    object["ScorllPage"] = stages.ScorllPage;
    object["WheelScorlllinse"] = stages.WheelScorlllinse;
    JsonAccess::ObjectMember(MutableSection(), "ReportStages")["StageActive"] =
        stages.reportRateStep;
}

std::vector<CorrectInfoEntry> CMouseProfiledata::GetCorrectInfo() {
    correctInfo_.clear();
    const Json::Value& presets = Member(Section(), "CorrectInfo");
    if (!presets.isArray()) {
        return correctInfo_;
    }
    for (const Json::Value& preset : presets) {
        correctInfo_.push_back({Byte(preset, "CorrectPixThresh"), Byte(preset, "CorrectMinSq"),
                                Byte(preset, "CorrectSelect"),
                                JsonAccess::Text(Member(preset, "CorrectName"))});
    }
    return correctInfo_;
}
