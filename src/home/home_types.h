#pragma once

namespace engine {
class Templates;
}

// The behaviour types of the home screen's templates.
void registerHomeTypes(engine::Templates& templates);
