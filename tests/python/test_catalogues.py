"""Catalogues: products by code and through product-code patterns, typed
attributes, the index, and what a broken source is refused with."""
import pytest

import velkora


@pytest.mark.parametrize("code, attribute, value", [
    ("VKS-125-W", 10, 4),  # int8
    ("VEX-160", 12, -1),  # int8 written 0xFF
    ("VKS-125-W", 101, 125),  # int16
    ("VKQ-600-250", 110, [600, 600, 300]),
    ("VKS-125-W", 201, 410125),  # int32
    ("VKS-125-W", 302, pytest.approx(1.4)),  # float
    ("VKS-125-W", 401, 3.62),  # double
    ("VKS-125-W", 501, "Round ceiling diffuser 125, white"),
    ("VKS-125-W", 960, bytes([0x3A, 0x23, 0x01])),
    # Codes that only a pattern record matches: VKS-*-S, VKR-*-*.
    ("VKS-160-S", 501, "Round ceiling diffuser, stainless"),
    ("VKR-500-W", 10, 8),
])
def test_attributes_come_typed(catalogue, code, attribute, value):
    assert catalogue.product(code)[attribute] == value


def test_a_product_lists_its_attributes_and_source_forms(catalogue):
    product = catalogue.product("VKQ-600-250")
    assert (product.class_id, product.is_pattern) == ("ASD", False)
    assert {101, 110, 501, 1650} <= set(product)
    assert product.source_text(1650).startswith("@flow-header ")
    assert product.get(999) is None
    pattern = catalogue.product("VKS-160-S")
    assert (pattern.class_id, set(pattern)) == ("SUP", {10, 201, 501, 502, 503})


def test_patterns_find_products(catalogue):
    assert [p.code for p in catalogue.find("VEX-1*")] == ["VEX-100", "VEX-125", "VEX-160"]
    assert catalogue.matches("VKQ-600-250", "VKQ-*-250")
    assert not catalogue.matches("VKQ-600-250", "VKQ-*")
    assert "*" in catalogue.wild_cards and catalogue.field_separators == "-"
    assert [p.code for p in catalogue.products("CAV")] == ["VFC-160"]


def test_an_unknown_code_is_not_found(catalogue):
    with pytest.raises(velkora.NotFoundError) as failure:
        catalogue.product("XYZ-1")
    assert isinstance(failure.value, LookupError)
    with pytest.raises(velkora.NotFoundError):
        catalogue.flow_data("VKS-125-W", "ASD")


def test_the_index_is_built_with_the_catalogue(catalogue):
    assert not catalogue.index_update_needed
    catalogue.rebuild_index()
    assert catalogue.product("VKR-500-W")[10] == 8


@pytest.mark.parametrize("line, reason", [
    ("101 not-a-number", "'not-a-number' is not a value of attribute 101"),
    ("9999 12", "attribute 9999 has no type of its own"),
])
def test_a_broken_source_is_refused_with_its_line(tmp_path, data, line, reason):
    source = tmp_path / "broken.tcs"
    source.write_text(f"dictionary {data / 'catalogue.ddq'}\nrecord SUP X-1\n{line}\n")
    with pytest.raises(velkora.CatalogueError, match=reason) as failure:
        velkora.build_catalogue(source, tmp_path / "broken.tdb")
    assert str(failure.value).startswith(f"{source}:3: ")
    assert not (tmp_path / "broken.tdb").exists()


def test_a_closed_catalogue_refuses_calls(built):
    catalogue = velkora.Catalogue(built / "air_devices.tdb")
    product = catalogue.product("VEX-100")
    catalogue.close()
    with pytest.raises(velkora.CatalogueError, match="closed"):
        product[501]
    with pytest.raises(velkora.CatalogueError, match="File not found"):
        velkora.Catalogue(built / "missing.tdb")
