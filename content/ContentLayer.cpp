// The content layer: scene builders and object templates made from assets/.
namespace content {
const char* ContentLayerName() {
    return "content";
}
}  // namespace content
