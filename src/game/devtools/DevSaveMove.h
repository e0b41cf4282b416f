#pragma once

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

// The tester's «Экспорт» and «Импорт» of the level controller: the save moves through
// export.json in the save folder. An import ends the game, whose memory is the old save's.
class DevSaveMove : public FeatureUnit {
public:
    explicit DevSaveMove(Component& owner) : FeatureUnit(owner) {}
    static void Describe(UnitTable<DevSaveMove>& table);

    void DEV_ExportSave();
    void DEV_ImportSave();
};

}  // namespace lumika
