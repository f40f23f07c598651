#pragma once
namespace engine {
class Templates;
}
// The rooms' behaviour types, by the names their templates use.
void registerRoomTypes(engine::Templates& t);
