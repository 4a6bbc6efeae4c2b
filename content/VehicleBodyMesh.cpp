/*
 * Builds the three meshes of a vehicle from its design: the front, the rest of the lower body, and
 * the glasshouse. Each builder first makes a Shape, which turns the design and its style's Profile
 * into fixed z positions, heights and half-widths, and then hands it to helpers that add geometry
 * to one MeshBuilder. The builder's current submesh and colour carry over from call to call, so a
 * helper sets both before it adds anything. Bonnet and Body compute the same list of
 * cross-sections and both use the one at the windscreen foot, which is where the two meshes meet.
 * The nose points to +z, y is up and the road is at y = 0.
 */
#include "content/VehicleBodyMesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/render/MeshBuilder.h"

namespace content {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;

namespace {

constexpr int kPainted = VehicleBodyMesh::kPainted, kPlain = VehicleBodyMesh::kPlain;
constexpr float kPi = 3.14159265358979f;

const Color kPaint = Color::White();
const Color kTrim = Color::White().Scaled(0.45f);  // darker trim in the same paint
const Color kGlass = Color::FromHex(0x26303c);
const Color kScreen = Color::FromHex(0x3a4d62);  // windscreen and rear glass catch more of the sky
const Color kHeadlight = Color::FromHex(0xfff6d8);
const Color kIndicator = Color::FromHex(0xf29a1a);
const Color kTailLamp = Color::FromHex(0x6e1010);
const Color kPlate = Color::FromHex(0xf1eee2);
const Color kPlastic = Color::FromHex(0x26272b);
const Color kChrome = Color::FromHex(0xc9ced4);
const Color kGrille = Color::FromHex(0x1b1c1f);
const Color kWell = Color::FromHex(0x111113);
const Color kPipe = Color::FromHex(0xa9aeb5);
const Color kStripe = Color::FromHex(0xf4f4ef);
const Color kTyre = Color::FromHex(0x1c1c1e);
const Color kRim = Color::FromHex(0xa7acb2);

// Each shape's proportions. Heights are shares of the body height above the ground clearance; lengths in metres.
struct Profile {
    float nose, bonnetFront;    // top of the nose, and 0.25 m behind it
    float windscreenAhead;      // foot of the windscreen ahead of the cabin front
    float roofFrontBehind;      // the roof starts this far behind the cabin front
    // With toTail false, a saloon's 0.35 and -0.25 end the roof 0.35 m ahead of the cabin back and
    // set the glass foot 0.25 m behind it. With toTail true, a hatch's 0.32 and 0.1 are both
    // measured forward from the tail.
    float roofBack, glassBase;  // roof end and rear-glass foot: from the cabin back (+ forward), or the tail
    bool toTail;                // ... from the tail: the roof runs to the back (hatch, van, SUV)
    float deck, tail;           // heights of the rear deck and the top of the tail
    float roofHeight;           // share of the cabin height
    bool boxy;                  // upright sides, plastic bumpers and arches
    bool cargoSides;            // painted panels instead of side windows behind the cabin (van)
};

// The rows fill Profile by position, so a field added, removed or moved there has to be changed in
// each row here as well.
Profile ProfileOf(BodyStyle s) {
    switch (s) {
        case BodyStyle::Hatch:
            return {0.78f, 0.9f, 0.45f, 0.2f, 0.32f, 0.1f, true, 1.0f, 1.0f, 1.0f, false, false};
        case BodyStyle::Coupe:
            return {0.7f, 0.86f, 0.55f, 0.3f, 0.6f, -0.45f, false, 1.0f, 0.98f, 0.9f, false, false};
        case BodyStyle::Saloon:
            return {0.75f, 0.88f, 0.4f, 0.3f, 0.35f, -0.25f, false, 1.0f, 0.97f, 1.0f, false, false};
        case BodyStyle::Muscle:
            return {0.94f, 1.0f, 0.35f, 0.35f, 0.45f, -0.4f, false, 1.0f, 1.0f, 0.92f, false, false};
        case BodyStyle::Sports:
            return {0.42f, 0.62f, 0.75f, 0.15f, 0.5f, -0.55f, false, 1.0f, 1.05f, 1.0f, false, false};
        case BodyStyle::Pickup:
            return {0.95f, 1.0f, 0.25f, 0.1f, 0.05f, 0.0f, false, 1.0f, 1.0f, 1.0f, true, false};
        case BodyStyle::Van:
            return {0.7f, 0.85f, 0.6f, 0.2f, 0.05f, 0.0f, true, 1.0f, 1.0f, 1.0f, true, true};
        case BodyStyle::Suv:
            return {0.9f, 0.97f, 0.35f, 0.12f, 0.14f, 0.06f, true, 1.0f, 1.0f, 1.0f, true, false};
        case BodyStyle::BoxTruck:
            return {0.95f, 1.0f, 0.2f, 0.08f, 0.05f, 0.0f, false, 1.0f, 1.0f, 1.0f, true, false};
    }
    // Reached only for a value that matches no enumerator. The saloon has its own case, so the
    // call goes one level deep and ends.
    return ProfileOf(BodyStyle::Saloon);
}

// A quad (or a triangle where corners meet) facing `outward`, whichever way round its corners were given.
void Face(MeshBuilder& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
          const Vector3& outward) {
    // `outward` only has to lie on the correct side of the face. It needs no unit length, because
    // just the sign of its dot product is used.
    const Vector3 in[4] = {a, b, c, d};
    Vector3 q[4];
    int n = 0;
    // A corner that repeats the one before it is dropped, so callers may pass the same point twice
    // to get a triangle. The next line does the same for a last corner that meets the first.
    for (const Vector3& p : in)
        if (n == 0 || glm::length(p - q[n - 1]) > 1e-5f) q[n++] = p;
    if (n > 1 && glm::length(q[n - 1] - q[0]) <= 1e-5f) --n;
    if (n < 3) return;
    Vector3 normal = glm::cross(q[1] - q[0], q[2] - q[0]);
    // If the first three corners lie on one line, their cross product is zero although the quad
    // may still have area, so the other half supplies the normal. A face with no area in either is
    // left out.
    if (n == 4 && glm::length(normal) < 1e-9f) normal = glm::cross(q[2] - q[0], q[3] - q[0]);
    if (glm::length(normal) < 1e-9f) return;
    const bool flip = glm::dot(normal, outward) < 0.0f;
    if (n == 3) {
        if (flip)
            m.AddTriangle(q[0], q[2], q[1]);
        else
            m.AddTriangle(q[0], q[1], q[2]);
    } else if (flip) {
        // Keeping the first corner and reversing the other three turns the winding round without
        // changing the outline.
        m.AddQuad(q[0], q[3], q[2], q[1]);
    } else {
        m.AddQuad(q[0], q[1], q[2], q[3]);
    }
}

// A flat lamp, grille or plate on an end of the body, facing +z (facing 1) or -z (-1): one quad, no sides.
void Plate(MeshBuilder& m, const Vector3& centre, float width, float height, float facing) {
    const float x = width * 0.5f, y = height * 0.5f;
    // Moved 1.5 cm off the given centre along its facing, so that the plate does not share a plane
    // with the surface behind it and flicker.
    const Vector3 c = centre + Vector3(0, 0, 0.015f * facing);
    Face(m, c + Vector3(-x, -y, 0), c + Vector3(-x, y, 0), c + Vector3(x, y, 0), c + Vector3(x, -y, 0), {0, 0, facing});
}

// A square bar of `thickness` from p to q.
void Beam(MeshBuilder& m, const Vector3& p, const Vector3& q, float thickness) {
    const Vector3 along = q - p;
    const float length = glm::length(along);
    // Ends closer than 0.1 mm give no usable direction, and dividing by the length would blow up.
    if (length < 1e-4f) return;
    const Vector3 z = along / length;
    // The bar's own axes: z along it, x level and square to it, y completing a right-handed set.
    // For an upright bar the cross product with the up vector vanishes, so the next line takes the
    // world's x instead.
    Vector3 x = glm::cross(Vector3(0, 1, 0), z);
    if (glm::length(x) < 1e-4f) x = Vector3(1, 0, 0);
    x = glm::normalize(x);
    const Vector3 y = glm::cross(z, x);
    engine::Matrix4 t(1.0f);
    t[0] = engine::Vector4(x, 0);
    t[1] = engine::Vector4(y, 0);
    t[2] = engine::Vector4(z, 0);
    // The box is built around the origin, so the transform's origin is the midpoint between p and
    // q.
    t[3] = engine::Vector4((p + q) * 0.5f, 1);
    m.SetTransform(t);
    m.AddBox({0, 0, 0}, {thickness, thickness, length});
    // The transform stays set in the builder, so without this reset the shapes added afterwards
    // would be turned and moved along with the bar.
    m.ResetTransform();
}

// A cylinder lying along z.
void LyingCylinder(MeshBuilder& m, const Vector3& centre, float radius, float length, int segments, bool caps = true) {
    // The turn is applied first and the move second. A quarter turn about x carries the cylinder's
    // upright axis onto z.
    m.SetTransform(glm::translate(engine::Matrix4(1.0f), centre) *
                   glm::rotate(engine::Matrix4(1.0f), kPi * 0.5f, Vector3(1, 0, 0)));
    m.AddCylinder({0, 0, 0}, radius, length, segments, caps);
    m.ResetTransform();
}

// Where everything sits, from the design and its profile.
struct Shape {
    // Held by reference, so the design has to outlive the Shape. The builders keep their Shape as
    // a local and meet this.
    const VehicleDesign& d;
    Profile p;
    float hw, zf, zr, gc, top, cabinFront, cabinBack;
    float zWindscreen, zRoofFront, zRoofBack, zGlassBase, roofY, roofHalf, baseHalf;
    bool glasshouse;

    // Positions are set from front to back and each is limited by the one before, so the order of
    // these lines matters. For a saloon 4 m long with a centred 1.6 m cabin: the windscreen foot
    // is at 0.8 + 0.4 = 1.2, the roof runs from 0.8 - 0.3 = 0.5 to -0.8 + 0.35 = -0.45, and the
    // rear glass ends at -0.8 - 0.25 = -1.05.
    explicit Shape(const VehicleDesign& design) : d(design), p(ProfileOf(design.look.style)) {
        const BodyDesign& b = d.body;
        hw = b.width * 0.5f;
        zf = b.length * 0.5f;
        zr = -zf;
        gc = b.groundClearance;
        top = gc + b.height;
        cabinFront = b.cabinOffset + b.cabinLength * 0.5f;
        cabinBack = b.cabinOffset - b.cabinLength * 0.5f;
        // A design with hardly any cabin gets no glasshouse: Cabin then adds no geometry and Body
        // leaves out the door seams.
        glasshouse = b.cabinLength > 0.2f && b.cabinHeight > 0.05f;
        // Staying 0.35 m behind the nose keeps the foot at least 0.1 m behind the bonnet section
        // at 0.25 m, so LowerSections does not drop it as too close.
        zWindscreen = std::min(cabinFront + p.windscreenAhead, zf - 0.35f);
        zRoofFront = std::min(cabinFront - p.roofFrontBehind, zWindscreen - 0.1f);
        zRoofBack = std::min((p.toTail ? zr : cabinBack) + p.roofBack, zRoofFront - 0.2f);
        zGlassBase = std::clamp((p.toTail ? zr : cabinBack) + p.glassBase, zr, zRoofBack);
        roofY = top + b.cabinHeight * p.roofHeight;
        baseHalf = hw - 0.05f;
        // Half-width of the roof, against baseHalf at its foot. On a body 1.8 m wide the foot is
        // 0.85; a boxy roof is 0.77 and the others 0.696, so their sides lean in more.
        roofHalf = p.boxy ? hw - 0.13f : b.width * 0.42f - 0.06f;
    }
    // Shares above 1 are allowed: the sports car's tail of 1.05 ends a little above `top`.
    float H(float share) const { return gc + d.body.height * share; }
    // True when more than 0.35 m is left between the rear glass and the tail. That leaves at least
    // 0.13 m between the glass foot and the section 0.22 m ahead of the tail.
    bool deck() const { return zGlassBase > zr + 0.35f; }
    float tailTop() const { return H(p.tail); }
    float frontWheelZ() const { return d.wheels.wheelbase * 0.5f; }
    float archRadius() const { return d.wheels.radius + 0.06f; }
    // The arch has to cover whichever reaches further out, the body side plus 5 cm or the tyre's
    // outer face plus 1.5 cm. With width 1.8, track 1.6 and tyres 0.25 wide that is 0.95 against
    // 0.94.
    float archOuterX() const { return std::max(hw + 0.05f, d.wheels.track * 0.5f + d.wheels.width * 0.5f + 0.015f); }
    // Bumpers in plastic (boxy shapes), chrome (a muscle car) or the dark trim of the paint.
    bool paintedBumpers() const { return !p.boxy && d.look.style != BodyStyle::Muscle; }
};

// One cross-section of the lower body: bottom and top heights, and the half-width of the top (the shoulder
// crease below it runs at the full half-width).
struct Section {
    // topInset is a factor on the half-width, not a distance: 0.93 on a half-width of 0.9 puts the
    // edge of the top at 0.837.
    float z, bottom, top, topInset;
};

// Stripes run over the middle of the top: two bands between these distances from the centre line.
constexpr float kStripeInner = 0.06f, kStripeOuter = 0.26f;

// The cross-section's points, left bottom over the top to right bottom; striped tops have two bands marked out.
int SectionPoints(const Shape& s, const Section& c, Vector3 (&out)[10]) {
    const float w = s.hw, tw = s.hw * c.topInset;
    // The crease lies 62 % of the way up: from a bottom of 0.2 and a top of 0.8 it comes to 0.572.
    const float shoulder = c.bottom + (c.top - c.bottom) * 0.62f;
    int n = 0;
    out[n++] = {-w * 0.96f, c.bottom, c.z};
    out[n++] = {-w, shoulder, c.z};
    out[n++] = {-tw, c.top, c.z};
    // Stripes raise the count from 6 points to 10, which fills the array. The choice depends on
    // the design alone, so all sections of one vehicle have the same count and Loft can join them
    // point by point.
    if (s.d.look.stripes)
        for (float x : {-kStripeOuter, -kStripeInner, kStripeInner, kStripeOuter}) out[n++] = {x, c.top, c.z};
    out[n++] = {tw, c.top, c.z};
    out[n++] = {w, shoulder, c.z};
    out[n++] = {w * 0.96f, c.bottom, c.z};
    return n;
}

// The lower body through the sections (front to back): sides, shoulders and top, with the end caps asked for.
void Loft(MeshBuilder& m, const Shape& s, const std::vector<Section>& sections, bool frontCap, bool backCap) {
    const bool stripes = s.d.look.stripes;
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
        Vector3 a[10], b[10];
        const int n = SectionPoints(s, sections[i], a);
        SectionPoints(s, sections[i + 1], b);
        const Vector3 middle(0.0f, (sections[i].bottom + sections[i].top) * 0.5f,
                             (sections[i].z + sections[i + 1].z) * 0.5f);
        // Joins point k to k + 1 across both sections. The last point is not joined to the first,
        // so the underside stays open.
        for (int k = 0; k + 1 < n; ++k) {
            // With the stripe points present, strip 3 spans -0.26 to -0.06 and strip 5 spans 0.06
            // to 0.26. Strip 4 between them stays in the paint.
            const bool stripe = stripes && (k == 3 || k == 5);
            m.SetSubmesh(stripe ? kPlain : kPainted);
            m.SetColor(stripe ? kStripe : kPaint);
            const Vector3 centre = (a[k] + a[k + 1] + b[k] + b[k + 1]) * 0.25f;
            // The direction from the middle of the segment to the strip tells Face which side is
            // out. Its z part is cleared so that only the position around the section counts.
            Vector3 outward = centre - middle;
            outward.z = 0.0f;
            // Strips 2 to n - 4 form the top: just strip 2 with 6 points, strips 2 to 6 with 10.
            // They are told to face up.
            if (k >= 2 && k + 3 < n) outward = Vector3(0, 1, 0);
            Face(m, a[k], a[k + 1], b[k + 1], b[k], outward);
        }
    }
    m.SetSubmesh(kPainted);
    m.SetColor(kPaint);
    auto cap = [&](const Section& c, float facing) {
        Vector3 p[10];
        const int n = SectionPoints(s, c, p);
        Vector3 centre(0.0f);
        for (int k = 0; k < n; ++k) centre += p[k];
        centre /= static_cast<float>(n);
        // A fan of triangles around the mean of the points. The last corner is passed twice, which
        // Face reduces to a triangle, and the modulo closes the outline along the bottom edge.
        for (int k = 0; k < n; ++k) Face(m, centre, p[k], p[(k + 1) % n], p[(k + 1) % n], {0, 0, facing});
    };
    if (frontCap) cap(sections.front(), 1.0f);
    if (backCap) cap(sections.back(), -1.0f);
}

// The lower body's sections, nose to tail; the bonnet's are those up to the windscreen foot.
std::vector<Section> LowerSections(const Shape& s, size_t& bonnetEnd) {
    std::vector<Section> out;
    auto add = [&](float z, float top, float inset, float lift = 0.0f) {
        // Sections must run backwards with at least 5 cm between them. One that comes closer to
        // the last, or lies ahead of it, is skipped, since it would make a sliver or fold the body
        // back on itself.
        if (!out.empty() && z > out.back().z - 0.05f) return;
        out.push_back({z, s.gc + lift, top, inset});
    };
    // The underside is raised by 5 cm at the nose, and again at the tail, so that the body's ends
    // tuck up.
    add(s.zf, s.H(s.p.nose), 0.86f, 0.05f);
    add(s.zf - 0.25f, s.H(s.p.bonnetFront), 0.92f);
    add(s.zWindscreen, s.top, 0.93f);
    // Counts the sections so far, the windscreen foot included. Bonnet and Body both cut the list
    // by this number.
    bonnetEnd = out.size();
    // With a deck, the top stays level to the rear glass and then moves to the deck's height.
    // Without one it stays level almost to the tail.
    if (s.deck()) {
        add(s.zGlassBase, s.top, 0.93f);
        add(s.zr + 0.22f, s.H(s.p.deck), 0.92f);
    } else {
        add(s.zr + 0.22f, s.top, 0.93f);
    }
    add(s.zr, s.tailTop(), 0.86f, 0.05f);
    return out;
}

// The top of the lower body at z (for what stands on the bonnet or deck).
float TopAt(const std::vector<Section>& sections, float z) {
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
        const Section &a = sections[i], &b = sections[i + 1];
        if (z <= a.z && z >= b.z) {
            // Straight interpolation between the two sections. If z is 1.75 with top 0.7 and 1.2
            // with top 0.8, then at z = 1.6 the share is 0.15 / 0.55 = 0.27 and the height is
            // about 0.727. The lower limit keeps the divisor from being zero.
            const float t = (a.z - z) / std::max(1e-4f, a.z - b.z);
            return a.top + (b.top - a.top) * t;
        }
    }
    // A z outside the sections, even one ahead of the nose, gets the height of the last section.
    return sections.empty() ? 0.0f : sections.back().top;
}

// A flared arch over the wheel at (x side, z), and the dark wheel well on the body side under it.
void Arch(MeshBuilder& m, const Shape& s, float side, float zc) {
    constexpr int kSegments = 5;
    // The wheel stands on the road at y = 0, so its centre is one radius up.
    const float yc = s.d.wheels.radius;
    const float r0 = s.archRadius(), r1 = r0 + 0.08f;
    // The inner edge starts 2 cm inside the body side, so no gap shows between arch and body.
    const float xIn = side * (s.hw - 0.02f), xOut = side * s.archOuterX();
    m.SetSubmesh(s.p.boxy ? kPlain : kPainted);
    m.SetColor(s.p.boxy ? kPlastic : kPaint);
    for (int i = 0; i < kSegments; ++i) {
        // The half circle runs from the front (angle 0, +z) over the top to the back (pi) in steps
        // of 36 degrees.
        const float t0 = kPi * static_cast<float>(i) / kSegments, t1 = kPi * static_cast<float>(i + 1) / kSegments;
        const Vector3 d0(0, std::sin(t0), std::cos(t0)), d1(0, std::sin(t1), std::cos(t1));
        const Vector3 c(0, yc, zc);
        const Vector3 in0 = c + d0 * r0, in1 = c + d1 * r0, out0 = c + d0 * r1, out1 = c + d1 * r1;
        const Vector3 x0(xIn, 0, 0), x1(xOut, 0, 0);
        Face(m, out0 + x0, out1 + x0, out1 + x1, out0 + x1, (d0 + d1) * 0.5f);  // over the tyre
        Face(m, out0 + x1, out1 + x1, in1 + x1, in0 + x1, {side, 0, 0});        // the flare's face
        Face(m, in0 + x0, in0 + x1, in1 + x1, in1 + x0, -(d0 + d1) * 0.5f);     // under it
    }
    // The well: a dark half-disc down to the sill.
    m.SetSubmesh(kPlain);
    m.SetColor(kWell);
    // Lies 4 mm outside the body side, so that the dark well shows in front of the paint instead
    // of fighting with it.
    const float x = side * (s.hw + 0.004f);
    const Vector3 centre(x, std::max(s.gc, yc), zc);
    Vector3 prev(x, s.gc, zc + r0);
    for (int i = 0; i <= kSegments; ++i) {
        const float t = kPi * static_cast<float>(i) / kSegments;
        // Points of the arc that would fall below the sill are raised to it. Triangles that
        // collapse through this are dropped by Face.
        const Vector3 next(x, std::max(s.gc, yc + std::sin(t) * r0), zc + std::cos(t) * r0);
        Face(m, centre, prev, next, next, {side, 0, 0});
        prev = next;
    }
    Face(m, centre, prev, Vector3(x, s.gc, zc - r0), Vector3(x, s.gc, zc - r0), {side, 0, 0});
}

// A bumper across an end of the body (facing +1 front, -1 back).
void Bumper(MeshBuilder& m, const Shape& s, float facing) {
    const float z = facing > 0 ? s.zf : s.zr;
    // The sports car has only the splitter in front and leaves here. Its back gets the ordinary
    // bumper below.
    if (s.d.look.style == BodyStyle::Sports && facing > 0) {
        // A splitter low under the nose.
        m.SetSubmesh(kPlain);
        m.SetColor(kPlastic);
        m.AddBox({0, s.gc + 0.03f, z + 0.02f * facing}, {s.d.body.width * 0.96f, 0.05f, 0.3f});
        return;
    }
    const bool painted = s.paintedBumpers();
    m.SetSubmesh(painted ? kPainted : kPlain);
    m.SetColor(painted ? kTrim : s.p.boxy ? kPlastic : kChrome);
    // FrontLamps and RearLamps repeat these height shares and the 5 cm offset to place lamps and
    // number plates, so a change here has to be made there too.
    const float h = s.d.body.height * (s.p.boxy ? 0.34f : 0.28f);
    m.AddBox({0, s.gc + 0.05f + h * 0.5f, z + 0.03f * facing}, {s.d.body.width + 0.06f, h, 0.2f});
}

// Stacks the front from the sections' nose height down to the bumper's top. Lamps hang from the
// nose, the grille is centred in the space between, and the plate sits on the bumper.
void FrontLamps(MeshBuilder& m, const Shape& s, const std::vector<Section>& sections) {
    const BodyStyle style = s.d.look.style;
    const float noseTop = sections.front().top;
    const float bumperTop = s.gc + 0.05f + s.d.body.height * (s.p.boxy ? 0.34f : 0.28f);
    const float z = s.zf + 0.006f;
    const float lampX = s.hw - 0.28f;
    m.SetSubmesh(kPlain);
    // The low nose gets slim lamps and a low air intake, and returns before the indicators, upper
    // grille and number plate.
    if (style == BodyStyle::Sports) {
        m.SetColor(kHeadlight);
        for (float side : {-1.0f, 1.0f}) Plate(m, {side * lampX, noseTop - 0.045f, z}, 0.38f, 0.05f, 1.0f);
        m.SetColor(kGrille);
        Plate(m, {0, s.gc + 0.14f, z}, s.d.body.width * 0.5f, 0.09f, 1.0f);
        return;
    }
    // Height left between bumper and nose, taken as at least 8 cm so that a low nose still gets
    // lamps of some size. For a saloon with clearance 0.2 and height 0.6: 0.65 - 0.418 = 0.232,
    // which makes the lamps 0.128 high, just under the cap of 0.13.
    const float room = std::max(0.08f, noseTop - bumperTop);
    const float lampH = std::min(0.13f, room * 0.55f);
    const float lampY = noseTop - 0.04f - lampH * 0.5f;
    m.SetColor(kHeadlight);
    const float lampW = style == BodyStyle::Muscle ? 0.22f : 0.3f;
    for (float side : {-1.0f, 1.0f}) Plate(m, {side * lampX, lampY, z}, lampW, lampH, 1.0f);
    m.SetColor(kIndicator);
    for (float side : {-1.0f, 1.0f}) Plate(m, {side * (s.hw - 0.07f), lampY, z - 0.003f}, 0.1f, lampH * 0.7f, 1.0f);
    // The grille between the lamps, and the plate under it.
    const bool chrome = style == BodyStyle::Pickup || style == BodyStyle::BoxTruck;
    m.SetColor(chrome ? kChrome : kGrille);
    const float grilleH = std::max(0.06f, room * (chrome ? 0.8f : 0.55f));
    // The space between the inner edges of the lamps, less 4 cm on each side. With a half-width of
    // 0.9 and lamps 0.3 wide this gives 0.86.
    Plate(m, {0, bumperTop + room * 0.5f, z}, 2.0f * lampX - lampW - 0.08f, grilleH, 1.0f);
    m.SetColor(kPlate);
    const float plateY = s.gc + 0.05f + (bumperTop - s.gc - 0.05f) * 0.5f;
    // The bumper reaches 0.13 m ahead of the nose, so the plate has to move out by as much or it
    // would be buried in it.
    Plate(m, {0, plateY, z + 0.13f}, 0.42f, 0.1f, 1.0f);
}

// The lamp height comes from TailLampY, the same function other code can ask, so lights placed by
// it stay in line with these lamps.
void RearLamps(MeshBuilder& m, const Shape& s) {
    m.SetSubmesh(kPlain);
    const float lampX = s.hw - 0.26f;
    const float y = VehicleBodyMesh::TailLampY(s.d);
    m.SetColor(kTailLamp);
    for (float side : {-1.0f, 1.0f}) Plate(m, {side * lampX, y, s.zr - 0.005f}, 0.3f, 0.11f, -1.0f);
    m.SetColor(kIndicator);
    for (float side : {-1.0f, 1.0f}) Plate(m, {side * (s.hw - 0.06f), y, s.zr - 0.005f}, 0.08f, 0.11f, -1.0f);
    m.SetColor(kPlate);
    const float h = s.d.body.height * (s.p.boxy ? 0.34f : 0.28f);
    Plate(m, {0, s.gc + 0.05f + h * 0.5f, s.zr - 0.14f}, 0.42f, 0.1f, -1.0f);
}

void Exhausts(MeshBuilder& m, const Shape& s) {
    const float radius = s.d.look.style == BodyStyle::Muscle || s.d.look.style == BodyStyle::Sports ? 0.065f : 0.055f;
    for (bool right : {false, true}) {
        const Vector3 tip = VehicleBodyMesh::ExhaustTip(s.d, right);
        m.SetSubmesh(kPlain);
        m.SetColor(kPipe);
        // The tip is the rear end of the pipe. Centring a 0.28 m tube 0.14 m ahead of it makes the
        // tube end exactly there.
        LyingCylinder(m, tip + Vector3(0, 0, 0.14f), radius, 0.28f, 6, false);  // an open tube, dark inside
        m.SetColor(kWell);
        // A short dark plug, slightly thinner than the pipe, whose rear cap is level with the tip
        // and closes the open tube from view.
        LyingCylinder(m, tip + Vector3(0, 0, 0.02f), radius * 0.9f, 0.04f, 6);
    }
}

void Spoiler(MeshBuilder& m, const Shape& s) {
    const float w = s.d.body.width;
    const float y = s.tailTop();
    // A lip goes on the tail only where the roof stops earlier. For shapes whose roof runs to the
    // tail, Cabin adds it at the roof's end instead.
    if (s.d.look.spoiler == SpoilerKind::Lip && !s.p.toTail) {
        m.SetSubmesh(kPainted);
        m.SetColor(kTrim);
        m.AddWedge({0, y + 0.035f, s.zr + 0.1f}, {w * 0.86f, 0.07f, 0.2f}, 0.02f);
    } else if (s.d.look.spoiler == SpoilerKind::Wing) {
        m.SetSubmesh(kPlain);
        m.SetColor(kPlastic);
        // The struts start 2 cm below the tail's top, so they leave no gap where they meet the
        // body.
        for (float side : {-1.0f, 1.0f})
            Beam(m, {side * w * 0.3f, y - 0.02f, s.zr + 0.26f}, {side * w * 0.3f, y + 0.3f, s.zr + 0.2f}, 0.05f);
        m.SetSubmesh(kPainted);
        m.SetColor(kTrim);
        m.AddWedge({0, y + 0.32f, s.zr + 0.18f}, {w * 0.94f, 0.05f, 0.36f}, 0.02f);
        for (float side : {-1.0f, 1.0f}) m.AddBox({side * w * 0.47f, y + 0.3f, s.zr + 0.18f}, {0.03f, 0.14f, 0.38f});
    }
}

void PickupBed(MeshBuilder& m, const Shape& s) {
    const float bedFront = s.cabinBack - 0.05f;
    const float bedLength = bedFront - s.zr;
    // With 0.3 m or less behind the cabin there is no room for a bed, and nothing is added.
    if (bedLength <= 0.3f) return;
    const float w = s.d.body.width;
    const float wallH = 0.32f;
    const float y = s.top + wallH * 0.5f;
    const float zMid = (bedFront + s.zr) * 0.5f;
    m.SetSubmesh(kPainted);
    m.SetColor(kPaint.Scaled(0.85f));
    for (float side : {-1.0f, 1.0f}) m.AddBox({side * (w * 0.5f - 0.04f), y, zMid}, {0.08f, wallH, bedLength});
    m.AddBox({0, y, s.zr + 0.04f}, {w, wallH, 0.08f});
    m.AddBox({0, y, bedFront - 0.04f}, {w, wallH, 0.08f});
    m.SetColor(kTrim);
    // The floor lies on top of the lofted body and fills the width between the side walls: two
    // walls of 0.08 m take 0.16 off.
    m.AddBox({0, s.top + 0.01f, zMid}, {w - 0.16f, 0.02f, bedLength - 0.1f});
    // Rails along the tops of the sides.
    m.SetSubmesh(kPlain);
    m.SetColor(kPlastic);
    for (float side : {-1.0f, 1.0f})
        m.AddBox({side * (w * 0.5f - 0.04f), s.top + wallH + 0.015f, zMid}, {0.1f, 0.03f, bedLength});
}

void CargoBox(MeshBuilder& m, const Shape& s) {
    const float front = s.cabinBack - 0.08f;
    const float length = front - s.zr;
    if (length <= 0.3f) return;
    // The box rises 35 cm above the cabin's roof, measured from the top of the lower body on which
    // it stands.
    const float h = s.roofY + 0.35f - s.top;
    const float zMid = (front + s.zr) * 0.5f;
    m.SetSubmesh(kPainted);
    m.SetColor(kPaint.Scaled(0.96f));
    m.AddBox({0, s.top + h * 0.5f, zMid}, {s.d.body.width + 0.04f, h, length});
    m.SetColor(kTrim);
    // The trim bands are 1.5 cm proud of the box on each side and 1 cm at each end, so they do not
    // share its planes.
    m.AddBox({0, s.top + 0.07f, zMid}, {s.d.body.width + 0.07f, 0.14f, length + 0.02f});
    m.AddBox({0, s.top + h - 0.04f, zMid}, {s.d.body.width + 0.07f, 0.08f, length + 0.02f});
    m.SetSubmesh(kPlain);
    m.SetColor(kGrille);
    m.AddBox({0, s.top + h * 0.5f, s.zr - 0.005f}, {0.03f, h * 0.8f, 0.02f});  // where the rear doors meet
}

void SpareWheel(MeshBuilder& m, const Shape& s) {
    const float r = s.d.wheels.radius * 0.9f;
    const Vector3 at(0, s.gc + s.d.body.height * 0.62f, s.zr - 0.13f);
    m.SetSubmesh(kPlain);
    m.SetColor(kTyre);
    LyingCylinder(m, at, r, 0.22f, 14);
    m.SetColor(kRim);
    // The tyre ends 0.24 m behind the tail and the rim 0.25 m, so the rim shows 1 cm beyond the
    // tyre.
    LyingCylinder(m, at + Vector3(0, 0, -0.02f), r * 0.55f, 0.2f, 10);
}

void BullBar(MeshBuilder& m, const Shape& s, float noseTop) {
    m.SetSubmesh(kPlain);
    m.SetColor(kChrome);
    // At 0.2 m ahead of the nose the bars clear the bumper, whose front face is at 0.13 m.
    const float z = s.zf + 0.2f;
    const float x = s.hw * 0.62f;
    const float y0 = s.gc + 0.08f, y1 = noseTop + 0.06f;
    for (float side : {-1.0f, 1.0f}) Beam(m, {side * x, y0, z}, {side * x, y1, z - 0.05f}, 0.06f);
    Beam(m, {-x, y1, z - 0.05f}, {x, y1, z - 0.05f}, 0.06f);
    Beam(m, {-x - 0.1f, s.gc + 0.3f, z}, {x + 0.1f, s.gc + 0.3f, z}, 0.05f);
}

void Scoop(MeshBuilder& m, const Shape& s, const std::vector<Section>& sections) {
    const float z = (s.zf + s.zWindscreen) * 0.5f;
    // The bonnet slopes, so the height is looked up halfway between nose and windscreen. The wedge
    // is then sunk a little below it to hide the gap at its lower end.
    const float y = TopAt(sections, z);
    m.SetSubmesh(kPainted);
    m.SetColor(kTrim);
    m.AddWedge({0, y + 0.03f, z}, {s.d.body.width * 0.26f, 0.12f, 0.6f}, 0.04f);
    m.SetSubmesh(kPlain);
    m.SetColor(kGrille);
    m.AddBox({0, y + 0.06f, z + 0.29f}, {s.d.body.width * 0.22f, 0.05f, 0.03f});
}

// Twin stripes on a flat roof.
void RoofStripes(MeshBuilder& m, const Shape& s) {
    m.SetSubmesh(kPlain);
    m.SetColor(kStripe);
    // The same lines as the bands on the lower body, here centred 0.16 from the middle and 0.2
    // wide, so the stripes line up across the meshes.
    const float mid = (kStripeInner + kStripeOuter) * 0.5f, width = kStripeOuter - kStripeInner;
    for (float side : {-1.0f, 1.0f})
        m.AddBox({side * mid, s.roofY + 0.004f, (s.zRoofFront + s.zRoofBack) * 0.5f},
                 {width, 0.01f, s.zRoofFront - s.zRoofBack});
}

void RoofRack(MeshBuilder& m, const Shape& s) {
    m.SetSubmesh(kPlain);
    m.SetColor(kPlastic);
    const float x = s.roofHalf - 0.08f, y = s.roofY + 0.09f;
    const float z0 = s.zRoofFront - 0.1f, z1 = s.zRoofBack + 0.1f;
    // The rails are 10 cm short of the roof at each end, so a roof of less than 0.5 m gets no
    // rack.
    if (z0 - z1 < 0.3f) return;
    for (float side : {-1.0f, 1.0f}) {
        Beam(m, {side * x, y, z0}, {side * x, y, z1}, 0.05f);
        for (float z : {z0, z1}) Beam(m, {side * x, s.roofY, z}, {side * x, y, z}, 0.04f);
    }
    for (int i = 0; i < 3; ++i) {
        // Crossbars at 15, 50 and 85 % of the rails. For rails from 0.4 back to -1.4 they stand at
        // 0.13, -0.5 and -1.13.
        const float z = z0 + (z1 - z0) * (0.15f + 0.35f * static_cast<float>(i));
        Beam(m, {-x, y, z}, {x, y, z}, 0.04f);
    }
}

}  // namespace

float VehicleBodyMesh::TailLampY(const VehicleDesign& d) {
    return d.body.groundClearance + d.body.height * 0.72f;
}

Vector3 VehicleBodyMesh::ExhaustTip(const VehicleDesign& d, bool right) {
    // The pipes sit 0.35 m from the centre line, or closer on a narrow body, where they keep 0.25
    // m from the side. A width of 1 m gives 0.25.
    const float x = std::min(0.35f, d.body.width * 0.5f - 0.25f);
    return {right ? x : -x, d.body.groundClearance + 0.03f, -d.body.length * 0.5f - 0.16f};
}

std::shared_ptr<engine::Mesh> VehicleBodyMesh::Bonnet(const VehicleDesign& d) {
    const Shape s(d);
    size_t bonnetEnd = 0;
    std::vector<Section> all = LowerSections(s, bonnetEnd);
    // The end is exclusive, and bonnetEnd counts the windscreen foot, so that section is the last
    // one here. Its open end needs no cap because Body's loft begins at it.
    const std::vector<Section> front(all.begin(), all.begin() + static_cast<long>(bonnetEnd));
    MeshBuilder m;
    Loft(m, s, front, true, false);
    for (float side : {-1.0f, 1.0f}) Arch(m, s, side, s.frontWheelZ());
    Bumper(m, s, 1.0f);
    FrontLamps(m, s, front);
    if (d.look.scoop) Scoop(m, s, front);
    if (d.look.bullBar) BullBar(m, s, front.front().top);
    return m.Build(d.name + "_Bonnet");
}

std::shared_ptr<engine::Mesh> VehicleBodyMesh::Body(const VehicleDesign& d) {
    const Shape s(d);
    size_t bonnetEnd = 0;
    std::vector<Section> all = LowerSections(s, bonnetEnd);
    // Starts one section before bonnetEnd, at the windscreen foot again. Starting at bonnetEnd
    // itself would leave a hole between the two meshes.
    const std::vector<Section> back(all.begin() + static_cast<long>(bonnetEnd) - 1, all.end());
    MeshBuilder m;
    Loft(m, s, back, false, true);
    for (float side : {-1.0f, 1.0f}) Arch(m, s, side, -s.frontWheelZ());
    // Sills between the arches, and the door seams.
    const float sill = d.wheels.wheelbase - 2.0f * s.archRadius() - 0.1f;
    // What remains between the arches: wheelbase 2.6 and radius 0.33 leave 2.6 - 0.78 - 0.1 =
    // 1.72. When the wheels stand too close together the sill is left out.
    if (sill > 0.1f) {
        m.SetSubmesh(kPainted);
        m.SetColor(kTrim);
        m.AddBox({0, s.gc + 0.05f, 0}, {d.body.width + 0.03f, 0.1f, sill});
    }
    if (s.glasshouse && d.look.style != BodyStyle::BoxTruck) {
        m.SetSubmesh(kPlain);
        m.SetColor(kGrille);
        // A pickup's or van's door ends just ahead of the cabin back. Otherwise the seam is at the
        // middle of the roof, in line with the centre pillar that Cabin places there.
        const float doorBack = d.look.style == BodyStyle::Pickup || s.p.cargoSides
                                   ? s.cabinBack + 0.08f
                                   : (s.zRoofFront + s.zRoofBack) * 0.5f;
        for (float side : {-1.0f, 1.0f})
            for (float z : {s.zWindscreen - 0.06f, doorBack})
                if (z < s.zWindscreen && z > s.zr + 0.3f)
                    m.AddBox({side * (s.hw + 0.003f), (s.gc + 0.12f + s.top - 0.04f) * 0.5f, z},
                             {0.012f, s.top - 0.04f - s.gc - 0.12f, 0.02f});
    }
    Bumper(m, s, -1.0f);
    RearLamps(m, s);
    Exhausts(m, s);
    Spoiler(m, s);
    if (d.look.style == BodyStyle::Pickup) PickupBed(m, s);
    if (d.look.style == BodyStyle::BoxTruck) CargoBox(m, s);
    if (d.look.spareWheel) SpareWheel(m, s);
    return m.Build(d.name + "_Body");
}

std::shared_ptr<engine::Mesh> VehicleBodyMesh::Cabin(const VehicleDesign& d) {
    const Shape s(d);
    MeshBuilder m;
    if (!s.glasshouse) return m.Build(d.name + "_Cabin");
    // Cross-sections of the glasshouse: foot of the windscreen, front and back of the roof, foot of the rear
    // glass; a van's also where its side windows end.
    struct G {
        float z, y;
    };
    std::vector<G> g = {{s.zWindscreen, s.top}, {s.zRoofFront, s.roofY}};
    // The load bay is split off only if the cabin back lies more than 10 cm inside both ends of
    // the roof. Otherwise the sides stay glass over their full length.
    const bool split = s.p.cargoSides && s.cabinBack < s.zRoofFront - 0.1f && s.cabinBack > s.zRoofBack + 0.1f;
    // The points have to stay in order from front to back, so this one goes in between the roof's
    // two ends.
    if (split) g.push_back({s.cabinBack, s.roofY});
    g.push_back({s.zRoofBack, s.roofY});
    g.push_back({s.zGlassBase, s.top});
    auto half = [&](float y) {
        // Share of the way from the foot to the roof, limited to 0 to 1, which gives the lean of
        // the sides. The lower limit on the divisor covers a roof level with the body's top.
        const float t = std::clamp((y - s.top) / std::max(1e-3f, s.roofY - s.top), 0.0f, 1.0f);
        return s.baseHalf + (s.roofHalf - s.baseHalf) * t;
    };
    // The sides reach 1 cm into the lower body, so no light shows through at the join.
    const float y0 = s.top - 0.01f;
    for (size_t i = 0; i + 1 < g.size(); ++i) {
        const G &a = g[i], &b = g[i + 1];
        const Vector3 al(-s.baseHalf, y0, a.z), ar(s.baseHalf, y0, a.z), bl(-s.baseHalf, y0, b.z),
            br(s.baseHalf, y0, b.z);
        const Vector3 atl(-half(a.y), a.y, a.z), atr(half(a.y), a.y, a.z), btl(-half(b.y), b.y, b.z),
            btr(half(b.y), b.y, b.z);
        // Only a piece with both ends at roof height is roof. The first and last pieces have one
        // end at the foot and become windscreen and rear glass.
        const bool roof = a.y >= s.roofY - 1e-4f && b.y >= s.roofY - 1e-4f;
        // Covers each piece that begins at the cabin back or behind it, so the sides next to the
        // rear glass are painted too.
        const bool cargo = split && a.z <= s.cabinBack + 1e-4f;
        // Sides: glass, or painted panels along a van's load bay.
        m.SetSubmesh(cargo ? kPainted : kPlain);
        m.SetColor(cargo ? kPaint : kGlass);
        Face(m, al, atl, btl, bl, {-1, 0, 0});
        Face(m, ar, atr, btr, br, {1, 0, 0});
        // Top: the roof, or the windscreen and the rear glass.
        m.SetSubmesh(roof ? kPainted : kPlain);
        m.SetColor(roof ? kPaint : kScreen);
        // Points the windscreen forward, the roof straight up and the rear glass backward. With y
        // added, this is enough for Face to choose the outer side.
        const float facing = i == 0 ? 1.0f : (roof ? 0.0f : -1.0f);
        Face(m, atl, atr, btr, btl, {0, 1, facing});
    }
    // The pillars and the roof's edges, in the paint.
    m.SetSubmesh(kPainted);
    m.SetColor(kPaint);
    const float t = 0.07f;
    // The middle pillar. On a van with a load bay it covers the edge between glass and painted
    // panel.
    const float zB = split ? s.cabinBack : (s.zRoofFront + s.zRoofBack) * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 footA(side * s.baseHalf, s.top, s.zWindscreen), roofA(side * s.roofHalf, s.roofY, s.zRoofFront);
        const Vector3 roofC(side * s.roofHalf, s.roofY, s.zRoofBack), footC(side * s.baseHalf, s.top, s.zGlassBase);
        Beam(m, footA, roofA, t);
        Beam(m, roofC, footC, t);
        Beam(m, {side * s.baseHalf, s.top, zB}, {side * s.roofHalf, s.roofY, zB}, 0.09f);
        // The mirror.
        m.AddBox({side * (s.baseHalf + 0.1f), s.top + 0.1f, s.zWindscreen - 0.16f}, {0.16f, 0.1f, 0.08f});
    }
    if (d.look.stripes) RoofStripes(m, s);
    if (d.look.roofRack) RoofRack(m, s);
    // The counterpart of the test in Spoiler, so a lip is built in one of the two meshes and not
    // in both.
    if (d.look.spoiler == SpoilerKind::Lip && s.p.toTail) {
        // A hatch's spoiler sits over its rear glass.
        m.SetSubmesh(kPainted);
        m.SetColor(kTrim);
        m.AddBox({0, s.roofY - 0.01f, s.zRoofBack - 0.08f}, {s.roofHalf * 2.0f + 0.04f, 0.05f, 0.26f});
    }
    return m.Build(d.name + "_Cabin");
}

}  // namespace content
