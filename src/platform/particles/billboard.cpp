#include "platform/particles/billboard.h"

#include <glm/gtc/matrix_transform.hpp>

namespace ks
{

glm::mat4 BillboardMatrix(const glm::vec3& centre, float size, const glm::quat& cameraRotation)
{
    // Taking the camera's own rotation (rather than turning toward the
    // camera's position) keeps neighbouring particles parallel, so a cloud
    // of them never shows seams where quads cross.
    glm::mat4 model = glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(cameraRotation);
    return glm::scale(model, glm::vec3(size, size, size));
}

}  // namespace ks
