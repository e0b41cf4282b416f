#pragma once

namespace lumika {

class Engine;
class GraphVariables;

// The earlier version's saved variables this run reads: the store the host gave, or, when
// there is none, what the earlier version held for a player who never played (every name the
// migration and the later readers look up; no custom user id, which the first run makes).
const GraphVariables& LegacyStoreOf(Engine& engine);
const GraphVariables& NeverPlayedLegacyStore();

}  // namespace lumika
